/*
 * Shows a rating card while the local mobile package has a prompt up, and passes the player's
 * choice back to that package. The buttons do not hide the card themselves; the frame update
 * follows the package's state.
 */
#include "services/RatingDialog.h"

#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "services/KeptOverlay.h"

namespace game {

namespace {
platform::LocalMobileServices* Package() {
    return platform::InstalledAs<platform::LocalMobileServices>(platform::Services::Installed().mobile);
}

void Answer(platform::LocalMobileServices::RatingAnswer answer) {
    // Without a package the answer is dropped.
    if (platform::LocalMobileServices* package = Package()) package->AnswerRatingPrompt(answer);
}
}  // namespace

RatingDialog* RatingDialog::instance = nullptr;

void RatingDialog::OnCreate() { KeepFirstCopy(*this, instance); }

void RatingDialog::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RatingDialog::OnFrame() {
    // A surplus copy lasts until the end of its frame and must not drive a card meanwhile.
    if (instance != this) return;
    const platform::LocalMobileServices* package = Package();
    dialog->SetActive(package != nullptr && package->promptShowing());
}

void RatingDialog::RateNow() { Answer(platform::LocalMobileServices::RatingAnswer::Rate); }
void RatingDialog::Later() { Answer(platform::LocalMobileServices::RatingAnswer::Later); }
void RatingDialog::NeverAsk() { Answer(platform::LocalMobileServices::RatingAnswer::Never); }

}  // namespace game
