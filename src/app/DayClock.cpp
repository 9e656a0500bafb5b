#include "app/DayClock.h"

#include <chrono>

#include "state/DailyVoyage.h"

namespace app {

int DayClock::Today() const {
    if (fixed_) return *fixed_;
    const auto days =
        std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch()).count() /
        24;
    return game::DailyVoyage::DayFromDaysSinceEpoch(days);
}

}  // namespace app
