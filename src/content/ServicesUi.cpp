/*
 * Builds the widgets of the advert, the credits' links, the rating dialog and the two leaderboard
 * cards, and joins them to the script components that run them. A builder adds its component
 * first, because the button callbacks hold a reference to it, and then lays out texts and buttons
 * around it. Where the component has to change a widget later, the builder stores a pointer to it
 * in the component, so those widgets must outlive their use there. The advert and the rating
 * dialog each get a canvas and start hidden; the other layouts go onto a card that the caller
 * supplies.
 */
#include "content/ServicesUi.h"

#include "content/ScreenArt.h"
#include "content/UiKit.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/AdScript.h"
#include "services/AdvertScreen.h"
#include "services/DailyVoyageBoard.h"
#include "services/LeaderBoardTable.h"
#include "services/LinksScript.h"
#include "services/RatingDialog.h"
#include "services/URLStringDownloader.h"

namespace content {

namespace {
using engine::Color;
using engine::Vec2;

// The advert's order is above the rating dialog's, 100 against 90, so an advert covers the dialog
// if both are up.
constexpr int kAdvertCanvasOrder = 100;
constexpr int kRatingCanvasOrder = 90;
constexpr Color kAdvertNight = Color::Bytes(24, 20, 44);
constexpr Color kAdvertRose = Color::Bytes(220, 90, 120);
}  // namespace

void BuildAdvertScreen(engine::World& world) {
    auto& root = MakeCanvas(world, "AdvertScreen", kAdvertCanvasOrder);
    // The component sits on the canvas root, not on the panel switched off below, so hiding the
    // advert leaves the component's own object active.
    auto& screen = root.Add<game::AdvertScreen>();

    // The advert itself: a tavern in some far port, as adverts go.
    auto& video = MakePanel(root, "AdvertVideo", {}, kWholeWindow, kAdvertNight);
    MakeText(video, "AdvertSponsor", "ADVERT", {-320.0f, 860.0f}, {200.0f, 70.0f}, 40.0f, Color::Bytes(200, 200, 220));
    MakePicture(video, "AdvertShip", {0.0f, 420.0f}, {520.0f, 450.0f}, art::LoadingShip());
    MakeText(video, "AdvertTitle", "THE SALTY MERMAID TAVERN", {0.0f, 60.0f}, {840.0f, 240.0f}, 84.0f, palette::kGold);
    MakeText(video, "AdvertLine", "Grog, shanties and a warm fire in every port of the seven seas.", {0.0f, -170.0f},
             {840.0f, 160.0f}, 42.0f);
    screen.countdownText =
        &MakeText(video, "AdvertCountdown", "Reward in 5", {0.0f, -420.0f}, {900.0f, 110.0f}, 72.0f, palette::kGold);
    // Capturing the local reference by reference binds to the component itself, so the callback
    // stays valid after this function returns, for as long as the component lives at the same
    // address. The other builders' callbacks rely on this too.
    MakeFacedButton(
        video, "AdvertLearnMore", "LEARN MORE", {0.0f, -620.0f}, {560.0f, 140.0f}, [&screen] { screen.LearnMore(); },
        kAdvertRose);
    // Wide enough that "CLOSE", which follows "SKIP" on it, keeps the same size.
    auto& close = MakeFacedButton(
        video, "AdvertClose", "SKIP", {300.0f, 860.0f}, {260.0f, 110.0f}, [&screen] { screen.CloseAdvert(); },
        palette::kRedButton);
    // This relies on MakeFacedButton giving the button a descendant named "Label" that carries a
    // Text. The component keeps that Text to change the caption in place.
    screen.closeLabel = close.gameObject().FindDescendant("Label")->Get<engine::Text>();
    video.SetActive(false);
    screen.screen = &video;
}

// Works from a table: each entry pairs a button's look with a LinksScript method, and one loop
// builds them all, so another link needs only an entry here and a method there.
void BuildCreditsLinks(engine::GameObject& credits) {
    auto& links = credits.Add<game::LinksScript>();
    const Vec2 social{270.0f, 100.0f};
    // Left free at each side of a social label: 270 - 2 * 18 gives it a width of 234.
    constexpr float kSocialLabelInset = 18.0f;
    const Vec2 wide{400.0f, 110.0f};
    // The labels of each row of buttons are drawn at one size.
    struct LinkButton {
        // Also serves as the name of the button's object.
        const char* operation;
        const char* label;
        Vec2 position;
        Vec2 size;
        int row;
        // A pointer to a member function, called on the one LinksScript added above.
        void (game::LinksScript::*open)();
    };
    // Social buttons stand 290 apart and are 270 wide, which leaves gaps of 20; the wide pairs
    // stand 430 apart and are 400 wide, which leaves 30.
    const LinkButton buttons[] = {
        {"OpenMarrowickFacebook",
         "FACEBOOK",
         {-290.0f, 150.0f},
         social,
         kCreditsSocialRow,
         &game::LinksScript::OpenMarrowickFacebook},
        {"LinkToMarrowickTwitter",
         "TWITTER",
         {0.0f, 150.0f},
         social,
         kCreditsSocialRow,
         &game::LinksScript::LinkToMarrowickTwitter},
        {"LinkToMarrowickInstagram",
         "INSTAGRAM",
         {290.0f, 150.0f},
         social,
         kCreditsSocialRow,
         &game::LinksScript::LinkToMarrowickInstagram},
        {"LinkToTunbrell", "TUNBRELL", {-215.0f, -80.0f}, wide, kCreditsMusicRow, &game::LinksScript::LinkToTunbrell},
        {"LinkToTunbrellLicense",
         "CC BY 4.0",
         {215.0f, -80.0f},
         wide,
         kCreditsMusicRow,
         &game::LinksScript::LinkToTunbrellLicense},
        {"MarrowickPrivacyPolicy",
         "PRIVACY",
         {-215.0f, -220.0f},
         wide,
         kCreditsPolicyRow,
         &game::LinksScript::MarrowickPrivacyPolicy},
        {"PartnerPolicy", "PARTNERS", {215.0f, -220.0f}, wide, kCreditsPolicyRow, &game::LinksScript::PartnerPolicy},
    };
    for (const LinkButton& button : buttons) {
        // The method pointer is copied into the callback, because the table is a local array that
        // is gone by the time a button is pressed.
        engine::Button& made = MakeFacedButton(credits, button.operation, button.label, button.position, button.size,
                                               [&links, open = button.open] { (links.*open)(); });
        engine::Text& label = *made.gameObject().FindDescendant("Label")->Get<engine::Text>();
        label.sizeRow = button.row;
        // The three names of the social row are long for their buttons: they take
        // nearly the whole face.
        if (button.row == kCreditsSocialRow) label.size.x = button.size.x - 2.0f * kSocialLabelInset;
    }
    MakeText(credits, "MusicCredit", "Music by Tunbrell, under CC BY 4.0", {0.0f, 35.0f}, {900.0f, 70.0f}, 38.0f,
             palette::kInk);

    // News from the studio's page; this greeting stays when there is none.
    auto& news = MakeText(credits, "CreditsNews", "Fair winds, pirate!", {0.0f, -410.0f}, {880.0f, 240.0f}, 38.0f,
                          palette::kInk);
    // The downloader is handed no pointer to the text; sharing the text's object is the only tie
    // made between them here, so keep them together.
    news.gameObject().Add<game::URLStringDownloader>();
}

void BuildRatingDialog(engine::World& world) {
    auto& root = MakeCanvas(world, "RatingPrompt", kRatingCanvasOrder);
    auto& prompt = root.Add<game::RatingDialog>();
    // The shade is the parent of the card, so it stands for the whole dialog when it is switched
    // on or off.
    auto& shade = MakePanel(root, "RatingDialog", {}, kWholeWindow, palette::kShade);
    auto& card = MakeCard(shade, "Card", {0.0f, 0.0f}, {860.0f, 820.0f});
    MakeText(card, "RatingTitle", "ENJOYING THE FIGHT?", {0.0f, 290.0f}, {800.0f, 100.0f}, 64.0f, palette::kInk);
    MakeText(card, "RatingQuestion", "A few stars from you help\nthe crew keep the seas busy.", {0.0f, 150.0f},
             {800.0f, 150.0f}, 44.0f, palette::kInk);
    MakeFacedButton(
        card, "RateNow", "RATE IT", {0.0f, -20.0f}, {560.0f, 140.0f}, [&prompt] { prompt.RateNow(); },
        palette::kGoldButton);
    // Of the three answers, only this one is marked goesBack.
    MakeFacedButton(card, "RateLater", "LATER", {0.0f, -180.0f}, {460.0f, 120.0f}, [&prompt] {
        prompt.Later();
    }).goesBack = true;
    MakeFacedButton(
        card, "RateNever", "DON'T ASK AGAIN", {0.0f, -320.0f}, {560.0f, 110.0f}, [&prompt] { prompt.NeverAsk(); },
        palette::kRedButton);
    shade.SetActive(false);
    prompt.dialog = &shade;
}

// Every height below is worked out from `top`, the line of the headings, while the columns'
// positions are fixed, so a caller can only move the table up or down.
void BuildLeaderBoardTable(engine::GameObject& card, float top) {
    auto& table = card.Add<game::LeaderBoardTable>();
    constexpr float kRowStep = 80.0f;
    constexpr float kRankX = -300.0f;
    constexpr float kScoreX = -60.0f;
    constexpr float kDateX = 230.0f;
    const Color heading = Color::Bytes(120, 80, 50);
    MakeText(card, "RankHeading", "#", {kRankX, top}, {120.0f, 60.0f}, 40.0f, heading);
    MakeText(card, "ScoreHeading", "SCORE", {kScoreX, top}, {260.0f, 60.0f}, 40.0f, heading);
    MakeText(card, "DateHeading", "DATE", {kDateX, top}, {320.0f, 60.0f}, 40.0f, heading);
    for (int index = 0; index < game::LeaderBoardTable::kRows; ++index) {
        // Counting from index + 1 keeps the headings' line free: with `top` at 200 the first row
        // is at 120 and the second at 40.
        const float y = top - kRowStep * static_cast<float>(index + 1);
        const std::string number = std::to_string(index + 1);
        // The texts are made once and start blank; the component reaches them through these
        // pointers, so `rows` must hold at least kRows entries.
        game::LeaderBoardTable::Row& row = table.rows[static_cast<std::size_t>(index)];
        row.rank = &MakeText(card, "BoardRank" + number, "", {kRankX, y}, {120.0f, 70.0f}, 50.0f, palette::kInk);
        row.score = &MakeText(card, "BoardScore" + number, "", {kScoreX, y}, {260.0f, 70.0f}, 54.0f, palette::kInk);
        row.date = &MakeText(card, "BoardDate" + number, "", {kDateX, y}, {320.0f, 70.0f}, 42.0f, palette::kInk);
    }
    // The player's own best over the table, so that an empty board's note reads after it.
    table.bestText = &MakeText(card, "BoardBest", "YOUR BEST EPIC RUN: 0", {0.0f, top + 75.0f}, {820.0f, 70.0f}, 46.0f,
                               palette::kGoldButton);
    // The note lies midway between the second and third rows, at 0 when `top` is 200, so it would
    // run across them if they were filled.
    table.emptyNote = &MakeText(card, "BoardEmpty", game::LeaderBoardTable::EmptyBoardNote(0),
                                {0.0f, top - 2.5f * kRowStep}, {820.0f, 150.0f}, 40.0f, palette::kInk);
}

// Makes one page's worth of rows, which serve for whichever page is on show, and hands them to the
// board with the page text and arrows.
void BuildDailyVoyageBoard(engine::GameObject& card) {
    auto& board = card.Add<game::DailyVoyageBoard>();
    constexpr float kHeadingY = 165.0f;
    // Equal to the height of the rows' text boxes, so neighbouring rows touch without overlapping.
    constexpr float kRowStep = 46.0f;
    constexpr float kDateX = -250.0f;
    constexpr float kScoreX = 0.0f;
    constexpr float kKillsX = 150.0f;
    constexpr float kBestX = 300.0f;
    const Color heading = Color::Bytes(120, 80, 50);
    board.todayText =
        &MakeText(card, "DailyToday", "TODAY", {0.0f, 342.0f}, {820.0f, 64.0f}, 46.0f, palette::kGoldButton);
    board.todayResult = &MakeText(card, "DailyTodayResult", "", {0.0f, 250.0f}, {820.0f, 90.0f}, 36.0f, palette::kInk);

    // The columns' headings at one size, the numbers' with room between them.
    constexpr Vec2 kHeadingBox{116.0f, 54.0f};
    // Setting the same sizeRow on all four headings ties their sizes together, although this box
    // is wider than the other three.
    MakeText(card, "DailyDateHeading", "DATE", {kDateX, kHeadingY}, {300.0f, 54.0f}, 36.0f, heading).sizeRow =
        kDailyHeadingsRow;
    MakeText(card, "DailyScoreHeading", "SCORE", {kScoreX, kHeadingY}, kHeadingBox, 36.0f, heading).sizeRow =
        kDailyHeadingsRow;
    MakeText(card, "DailyKillsHeading", "KILLS", {kKillsX, kHeadingY}, kHeadingBox, 36.0f, heading).sizeRow =
        kDailyHeadingsRow;
    MakeText(card, "DailyBestHeading", "BEST", {kBestX, kHeadingY}, kHeadingBox, 36.0f, heading).sizeRow =
        kDailyHeadingsRow;
    for (int index = 0; index < game::DailyVoyageBoard::kRowsPerPage; ++index) {
        // The first row is at 165 - 46 = 119, the second at 73.
        const float y = kHeadingY - kRowStep * static_cast<float>(index + 1);
        const std::string number = std::to_string(index + 1);
        game::DailyVoyageBoard::Row& row = board.rows[static_cast<std::size_t>(index)];
        row.date = &MakeText(card, "DailyDate" + number, "", {kDateX, y}, {300.0f, 46.0f}, 38.0f, palette::kInk);
        // The number columns are tight: this box ends at x 80, just where the kills box, 140 wide
        // around 150, begins. Widening either makes them overlap.
        row.score = &MakeText(card, "DailyScore" + number, "", {kScoreX, y}, {160.0f, 46.0f}, 40.0f, palette::kInk);
        row.kills = &MakeText(card, "DailyKills" + number, "", {kKillsX, y}, {140.0f, 46.0f}, 40.0f, palette::kInk);
        row.best = &MakeText(card, "DailyBest" + number, "", {kBestX, y}, {140.0f, 46.0f}, 40.0f, palette::kInk);
    }
    // The note's box spans y -45 to 85, across the upper rows, so the note and a filled page
    // cannot both be readable.
    board.emptyNote =
        &MakeText(card, "DailyEmpty", "No daily voyage in the last 30 days.\nDAILY VOYAGE on the menu sets sail.",
                  {0.0f, 20.0f}, {820.0f, 130.0f}, 40.0f, palette::kInk);
    // The arrows reach up to y -340. A tenth row would end at -318, but an eleventh would end at
    // -364 and run into them, which limits kRowsPerPage.
    constexpr float kPageY = -385.0f;
    constexpr Vec2 kArrow{130.0f, 90.0f};
    board.pageText = &MakeText(card, "DailyPage", "1 / 1", {0.0f, kPageY}, {260.0f, 70.0f}, 40.0f, palette::kInk);
    // The arrow's object is kept, not its Button, so the board can act on the arrow as a whole.
    board.previousPage = &MakeFacedButton(card, "PreviousDailyPage", "<", {-230.0f, kPageY}, kArrow, [&board] {
                              board.PreviousDailyPage();
                          }).gameObject();
    board.nextPage = &MakeFacedButton(card, "NextDailyPage", ">", {230.0f, kPageY}, kArrow, [&board] {
                          board.NextDailyPage();
                      }).gameObject();
}

// Each call creates another object without looking for an existing one, so call it once for a
// scene.
game::AdScript& AddAdScript(engine::World& world) { return world.CreateObject("AdScript").Add<game::AdScript>(); }

}  // namespace content
