/*
 * Opens outside links, each method naming one settings field that a shared helper looks up and
 * passes to the link opener.
 */
#include "services/LinksScript.h"

#include <string>

#include "platform/GameSettings.h"
#include "platform/Services.h"
#include "platform/links/LinkOpener.h"

namespace game {

namespace {
// Taking a pointer to member means the address is read from the settings at the moment of the
// press. A further link needs a GameSettings field and a one-line method.
void Open(std::string platform::GameSettings::*address) {
    platform::Services::Links().Open(platform::Services::Settings().*address);
}
}  // namespace

void LinksScript::OpenMarrowickFacebook() { Open(&platform::GameSettings::makerFacebook); }
void LinksScript::LinkToMarrowickTwitter() { Open(&platform::GameSettings::makerTwitter); }
void LinksScript::LinkToMarrowickInstagram() { Open(&platform::GameSettings::makerInstagram); }
void LinksScript::LinkToTunbrell() { Open(&platform::GameSettings::musicArtist); }
void LinksScript::LinkToTunbrellLicense() { Open(&platform::GameSettings::musicLicence); }
void LinksScript::MarrowickPrivacyPolicy() { Open(&platform::GameSettings::privacyPolicy); }
void LinksScript::PartnerPolicy() { Open(&platform::GameSettings::partnerPolicy); }

}  // namespace game
