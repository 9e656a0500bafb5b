/*
 * Turns the tutorial's pages by sliding their rack sideways. Both arrows go through Turn, which
 * sets the target, starts the slide, then brings page number, slider and arrows into line.
 */
#include "tutorial/TutorialScreen.h"

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Slider.h"
#include "presentation/AudioManager.h"
#include "store/RackSlide.h"

namespace game {

void TutorialScreen::OnFirstEnable() {
    if (rack != nullptr) rack->SetPosition(kRackHome);
    if (sliderT != nullptr) sliderT->value = static_cast<float>(rackPosition);
    ShowArrows();
}

void TutorialScreen::ShowArrows() {
    if (leftArrow != nullptr) leftArrow->interactable = rackPosition > 0;
    if (rightArrow != nullptr) rightArrow->interactable = rackPosition < kPageCount - 1;
}

void TutorialScreen::GoRightOnRack() { Turn(+1); }
void TutorialScreen::GoLeftOnRack() { Turn(-1); }

void TutorialScreen::Turn(int step) {
    if (AudioManager::instance != nullptr) AudioManager::instance->Play("Click");
    const int next = rackPosition + step;
    // A step past either end stops here, after the click has sounded, with page and rack
    // unchanged.
    if (next < 0 || next >= kPageCount) return;
    // The rack moves opposite to the page: page 2 puts it at x = -8.
    destinationPosition = {-kPageSpacing * static_cast<float>(next), kRackHome.y};
    StartSequence(step > 0 ? "LerpRight" : "LerpLeft", step > 0 ? LerpRight() : LerpLeft());
    rackPosition = next;
    if (sliderT != nullptr) sliderT->value = static_cast<float>(next);
    ShowArrows();
}

// Both slides get the target's address, not a copy, so a later Turn writes to the field they were
// given.
engine::Sequence TutorialScreen::LerpRight() { return SlideRack(rack, &destinationPosition, overTime); }
engine::Sequence TutorialScreen::LerpLeft() { return SlideRack(rack, &destinationPosition, overTime); }

}  // namespace game
