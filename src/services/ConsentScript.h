#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// On the consent panel: the player's answer to personalised adverts. The first start
// asks until it is answered; reopened from OPTIONS, the panel says which answer stands
// and KEEP leaves it so.
class ConsentScript final : public engine::Behaviour {
public:
    engine::GameObject* consentPanel = nullptr;  // set by the scene
    // Set by the scene: the line under the question that says which adverts are
    // asked for now, and the first start's word that OPTIONS can change the answer.
    engine::Text* choiceNow = nullptr;
    engine::GameObject* laterNote = nullptr;
    // Set by the scene: in the note's place once reopened, the way back that keeps
    // the answer.
    engine::GameObject* keepButton = nullptr;

    // The panel's answer buttons: 1 allows personalised adverts, 0 refuses them.
    void GiveConsent(int consent);
    // A settings button: opens the panel again, with the answer that stands and KEEP.
    void changeConsent();
    // KEEP on the reopened panel: closes it, the answer as it was.
    void KeepConsent();

    // Before the first answer every advert is asked for as the same for everyone.
    static constexpr const char* kUnansweredText = "Until you choose: Not personalised";
    // What the reopened panel says of the answer `personalAds` stands for.
    static std::string ChoiceNowText(int personalAds);
};

}  // namespace game
