#include "app/DayClock.h"

#include <chrono>
#include <ctime>

#include "state/DailyVoyage.h"

namespace app {

namespace {
// Whole days since 1970-01-01 by the machine's clock, read before every frame. The
// coarse clock, a few milliseconds behind the precise one (which a day's end does not
// notice), is read for much less where the system has one.
std::int64_t DaysSinceEpochNow() {
#if defined(CLOCK_REALTIME_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) return static_cast<std::int64_t>(now.tv_sec) / 86400;
#endif
    return std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch()).count() /
           24;
}
}  // namespace

int DayClock::Today() const {
    if (fixed_) return *fixed_;
    const std::int64_t days = DaysSinceEpochNow();
    if (days != keptDaysSinceEpoch_) {
        keptDay_ = game::DailyVoyage::DayFromDaysSinceEpoch(days);
        keptDaysSinceEpoch_ = days;
    }
    return keptDay_;
}

}  // namespace app
