/*
 * Takes the player's advert choice, puts it in the game state and the store, then hides the panel.
 * Reopening fills in the standing answer and swaps the note for the keep button; keeping hides the
 * panel without writing anything.
 */
#include "services/ConsentScript.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace game {

void ConsentScript::GiveConsent(int consent) {
    GameManager& state = *GameManager::Instance;
    state.personalAds = consent;
    platform::Log::Line("Consent Given: " + std::to_string(consent));
    // Stored along with the answer, so that a refusal, 0, can be told from never having been
    // asked.
    state.consentAsked = 1;
    platform::KeyValueStore& store = platform::Services::Store();
    store.Write(StoredKeys::kConsentAsked, state.consentAsked);
    store.Write(StoredKeys::kPersonalAds, state.personalAds);
    consentPanel->SetActive(false);
}

void ConsentScript::changeConsent() {
    if (choiceNow != nullptr) choiceNow->text = ChoiceNowText(GameManager::Instance->personalAds);
    if (laterNote != nullptr) laterNote->SetActive(false);
    if (keepButton != nullptr) keepButton->SetActive(true);
    consentPanel->SetActive(true);
}

void ConsentScript::KeepConsent() { consentPanel->SetActive(false); }

std::string ConsentScript::ChoiceNowText(int personalAds) {
    // Any value but 1 asks for adverts that are the same for everyone.
    return personalAds == 1 ? "Your choice now: Personalised" : "Your choice now: Not personalised";
}

}  // namespace game
