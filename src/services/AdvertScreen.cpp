/*
 * Mirrors the local rewarded-video service onto a panel. Each frame the kept instance reads the
 * service's status and sets the panel, countdown and close label from it, while the two button
 * methods pass the player's choice back to the service. No video state is held here, so the panel
 * follows the service on the next frame.
 */
#include "services/AdvertScreen.h"

#include <cmath>
#include <string>

#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/KeptOverlay.h"

namespace game {

AdvertScreen* AdvertScreen::instance = nullptr;

platform::LocalRewardedVideoService* AdvertScreen::Network() const {
    return platform::InstalledAs<platform::LocalRewardedVideoService>(platform::Services::Installed().adverts);
}

void AdvertScreen::OnCreate() { KeepFirstCopy(*this, instance); }

// Only the kept instance clears the pointer; a removed copy must leave it on the one still
// running.
void AdvertScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdvertScreen::OnFrame() {
    if (instance != this) return;
    platform::LocalRewardedVideoService* network = Network();
    if (network == nullptr) return;
    // Nearly every frame shows no video: nothing more is asked then.
    if (!network->Showing()) {
        screen->SetActive(false);
        return;
    }
    const platform::LocalRewardedVideoService::Status status =
        network->CurrentStatus(platform::LocalRewardedVideoService::Extras::Left);
    screen->SetActive(status.showing);
    if (!status.showing) return;
    if (status.rewarded) {
        countdownText->text = "Reward earned!";
        closeLabel->text = "CLOSE";
    } else {
        // Rounded up, so 2.1 seconds left reads 3, and 0 is not shown while a fraction remains.
        const int seconds = static_cast<int>(std::ceil(status.secondsLeft));
        countdownText->text = "Reward in " + std::to_string(seconds);
        closeLabel->text = "SKIP";
    }
}

void AdvertScreen::CloseAdvert() {
    if (platform::LocalRewardedVideoService* network = Network()) network->Close();
}

void AdvertScreen::LearnMore() {
    if (platform::LocalRewardedVideoService* network = Network()) network->LeaveApplication();
}

}  // namespace game
