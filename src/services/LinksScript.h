#pragma once

#include "platform/engine/Behaviour.h"

namespace game {

// The credits' outside links. Each operation hands one address from the settings
// file to the machine's opener and leaves the game as it was.
class LinksScript final : public engine::Behaviour {
public:
    void OpenMarrowickFacebook();
    void LinkToMarrowickTwitter();
    void LinkToMarrowickInstagram();
    void LinkToTunbrell();
    void LinkToTunbrellLicense();
    void MarrowickPrivacyPolicy();
    void PartnerPolicy();
};

}  // namespace game
