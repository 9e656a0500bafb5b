#include "content/ServicesUi.h"

#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/AdScript.h"
#include "services/AdvertScreen.h"
#include "services/LinksScript.h"
#include "services/URLStringDownloader.h"

namespace content {

namespace {
using engine::Color;
using engine::Vec2;

constexpr Vec2 kScreen{1080.0f, 1920.0f};
constexpr int kAdvertCanvasOrder = 100;
constexpr Color kAdvertNight = Color::Bytes(24, 20, 44);
constexpr Color kAdvertRose = Color::Bytes(220, 90, 120);
}  // namespace

void BuildAdvertScreen(engine::World& world) {
    auto& root = MakeCanvas(world, "AdvertScreen", kAdvertCanvasOrder);
    auto& screen = root.Add<game::AdvertScreen>();

    // The advert itself: a tavern in some far port, as adverts go.
    auto& video = MakePanel(root, "AdvertVideo", {}, kScreen, kAdvertNight);
    MakeText(video, "AdvertSponsor", "ADVERT", {-380.0f, 880.0f}, {300.0f, 70.0f}, 40.0f, Color::Bytes(200, 200, 220));
    MakePicture(video, "AdvertShip", {0.0f, 420.0f}, {520.0f, 450.0f}, art::LoadingShip());
    MakeText(video, "AdvertTitle", "THE SALTY MERMAID TAVERN", {0.0f, 60.0f}, {1000.0f, 260.0f}, 96.0f, palette::kGold);
    MakeText(video, "AdvertLine", "Grog, shanties and a warm fire in every port of the seven seas.",
             {0.0f, -170.0f}, {1000.0f, 160.0f}, 48.0f);
    screen.countdownText =
        &MakeText(video, "AdvertCountdown", "Reward in 5", {0.0f, -420.0f}, {900.0f, 110.0f}, 72.0f, palette::kGold);
    MakeFacedButton(video, "AdvertLearnMore", "LEARN MORE", {0.0f, -620.0f}, {560.0f, 140.0f},
                    [&screen] { screen.LearnMore(); }, kAdvertRose);
    auto& close = MakeFacedButton(video, "AdvertClose", "SKIP", {380.0f, 860.0f}, {260.0f, 120.0f},
                                  [&screen] { screen.CloseAdvert(); }, palette::kRedButton);
    screen.closeLabel = close.gameObject().FindDescendant("Label")->Get<engine::Text>();
    video.SetActive(false);
    screen.screen = &video;
}

void BuildCreditsLinks(engine::GameObject& credits) {
    auto& links = credits.Add<game::LinksScript>();
    const Vec2 social{300.0f, 100.0f};
    const Vec2 wide{420.0f, 110.0f};
    struct LinkButton {
        const char* operation;
        const char* label;
        Vec2 position;
        Vec2 size;
        void (game::LinksScript::*open)();
    };
    const LinkButton buttons[] = {
        {"OpenMarrowickFacebook", "FACEBOOK", {-310.0f, 190.0f}, social, &game::LinksScript::OpenMarrowickFacebook},
        {"LinkToMarrowickTwitter", "TWITTER", {0.0f, 190.0f}, social, &game::LinksScript::LinkToMarrowickTwitter},
        {"LinkToMarrowickInstagram", "INSTAGRAM", {310.0f, 190.0f}, social,
         &game::LinksScript::LinkToMarrowickInstagram},
        {"LinkToTunbrell", "TUNBRELL", {-225.0f, -40.0f}, wide, &game::LinksScript::LinkToTunbrell},
        {"LinkToTunbrellLicense", "CC BY 4.0", {225.0f, -40.0f}, wide, &game::LinksScript::LinkToTunbrellLicense},
        {"MarrowickPrivacyPolicy", "PRIVACY", {-225.0f, -180.0f}, wide, &game::LinksScript::MarrowickPrivacyPolicy},
        {"PartnerPolicy", "PARTNERS", {225.0f, -180.0f}, wide, &game::LinksScript::PartnerPolicy},
    };
    for (const LinkButton& button : buttons) {
        MakeFacedButton(credits, button.operation, button.label, button.position, button.size,
                        [&links, open = button.open] { (links.*open)(); });
    }
    MakeText(credits, "MusicCredit", "Music by Tunbrell, under CC BY 4.0", {0.0f, 75.0f}, {900.0f, 70.0f}, 38.0f,
             palette::kInk);

    // News from the studio's page; this greeting stays when there is none.
    auto& news = MakeText(credits, "CreditsNews", "Fair winds, pirate!", {0.0f, -390.0f}, {880.0f, 240.0f}, 38.0f,
                          palette::kInk);
    news.gameObject().Add<game::URLStringDownloader>();
}

game::AdScript& AddAdScript(engine::World& world) {
    return world.CreateObject("AdScript").Add<game::AdScript>();
}

}  // namespace content
