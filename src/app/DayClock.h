#pragma once

#include <cstdint>
#include <optional>

namespace app {

// The day the frame loop hands the game before every frame (YYYYMMDD, UTC): the date
// of the machine's clock, or, once set (by --day, or the console's `day` for tests),
// that day, which then stays until it is set again. The game itself never reads a
// clock: what it knows of the date is what this says.
class DayClock final {
public:
    DayClock() = default;
    explicit DayClock(std::optional<int> fixedDay) : fixed_(fixedDay) {}

    int Today() const;
    void Set(int day) { fixed_ = day; }

private:
    std::optional<int> fixed_;
    // The last day worked out from the clock, asked again every frame.
    mutable std::int64_t keptDaysSinceEpoch_ = -1;
    mutable int keptDay_ = 0;
};

}  // namespace app
