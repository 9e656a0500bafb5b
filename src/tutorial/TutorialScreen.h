#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"

namespace engine {
class Button;
class GameObject;
class Slider;
}  // namespace engine

namespace game {

// The tutorial pages of the main menu: six pages side by side on one rack, two
// arrows that slide it one page along on real time, and a page indicator. The page
// on show is kept while the screen is closed and opened again; a new main menu
// starts at the first page. An arrow that leads nowhere (left on the first page,
// right on the last) shows as unavailable.
class TutorialScreen final : public engine::Behaviour {
public:
    static constexpr int kPageCount = 6;
    static constexpr float kPageSpacing = 4.0f;  // world units from one page to the next
    static constexpr engine::Vec2 kRackHome{0.0f, -1.2f};

    engine::GameObject* rack = nullptr;  // the pages as children; set by the scene
    int rackPosition = 0;                // the page on show, 0 to 5

private:
    engine::Vec2 destinationPosition{};
    float overTime = 0.05f;  // seconds of real time a slide takes

public:
    engine::Slider* sliderT = nullptr;    // its value is the page number; set by the scene
    engine::Button* leftArrow = nullptr;  // set by the scene
    engine::Button* rightArrow = nullptr;

    void GoRightOnRack();
    void GoLeftOnRack();

    engine::Sequence LerpRight();
    engine::Sequence LerpLeft();

protected:
    // First switch-on (once per screen object): the rack home, the indicator on the
    // page on show.
    void OnFirstEnable() override;

private:
    void Turn(int step);
    void ShowArrows();
};

}  // namespace game
