#pragma once

#include "platform/engine/Time.h"

namespace backend {

// Real time for the page, from the browser's high-resolution clock: each frame
// covers the time since the previous one, never more than kLongestStep (a tab in the
// background slows the game down instead of making it jump ahead).
class PageClock final : public engine::Clock {
public:
    static constexpr double kLongestStep = 0.1;
    static constexpr double kFirstStep = 1.0 / 60.0;
    double NextFrameSeconds() override;

private:
    double lastMilliseconds_ = 0.0;
    bool started_ = false;
};

}  // namespace backend
