/*
 * Records the player's advert consent in the game manager and the key-value store, and opens or
 * closes the panel that asks for it.
 */
#include "services/ConsentScript.h"

#include <string>

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace game {

void ConsentScript::GiveConsent(int consent) {
    GameManager& state = *GameManager::Instance;
    // AdScript reads this value when it builds its next request.
    state.personalAds = consent;
    platform::Log::Line("Consent Given: " + std::to_string(consent));
    // A refusal counts as an answer too.
    state.consentAsked = 1;
    platform::KeyValueStore& store = platform::Services::Store();
    store.Write(StoredKeys::kConsentAsked, state.consentAsked);
    store.Write(StoredKeys::kPersonalAds, state.personalAds);
    consentPanel->SetActive(false);
}

void ConsentScript::changeConsent() { consentPanel->SetActive(true); }

}  // namespace game
