/*
 * Builds the how-to-play screen: a rack of cards that slides sideways between two covers, with
 * arrows, scores and an empty training row in a separate group. Each card comes from one entry of
 * kPages, which pairs its heading and text with the function that draws its picture.
 * BuildTutorialPages lays everything out, stores the moving parts in the TutorialScreen component
 * and returns both groups switched off. ShowTutorialKeys then rewrites the first page with the
 * player's keys, finding the objects by name.
 */
#include "content/TutorialScreenPages.h"

#include <array>
#include <string>
#include <utility>

#include "content/CharacterArt.h"
#include "content/EnemyArt.h"
#include "content/EnemyKindsArt.h"
#include "content/ScreenArt.h"
#include "content/StoreArt.h"
#include "content/StoreScreen.h"
#include "content/UiKit.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "tutorial/TutorialScreen.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// A page, in its own reference pixels: the card sits above the page's origin (the
// rack's row) so that the indicator, the arrows and the scores fit beneath it.
constexpr Vec2 kPageSize{720.0f, 1000.0f};
// Lifts the card's middle above the rack's row: at 1000 tall it reaches from -170 to 830 around
// the page's origin.
constexpr float kCardLift = 330.0f;
constexpr float kPictureY = 150.0f;  // the middle of a page's picture; figures stand 100 px under it
// Measured from the card's middle, like kPictureY. With a height of 470 the text box runs from
// -465 to 5, inside the card's lower edge at -500.
constexpr float kBodyY = -230.0f;
constexpr Vec2 kBodySize{640.0f, 470.0f};
constexpr float kBodyFont = 40.0f;
constexpr float kFigureScale = 150.0f;  // reference pixels per world unit in the pictures

// Shared by the screen and its side covers; a different colour on either would make the covers
// visible.
constexpr Color kScreenColor = Color::Bytes(14, 40, 66);

// The screen's controls, under the pages.
constexpr float kIndicatorY = -470.0f;
constexpr float kArrowX = 300.0f;
constexpr Vec2 kArrowSize{120.0f, 120.0f};

struct Page {
    const char* heading;
    const char* text;  // every line broken by hand: none is wider than the page
    void (*picture)(GameObject& card);
};

// Draws character 0 standing at `feet`. The blade is a child of the captain, so its hand position
// and its scale of 1 are in the drawing's own units and need no kFigureScale.
GameObject& Captain(GameObject& card, Vec2 feet, int weapon = 0) {
    GameObject& captain = MakeWorldPicture(card, "Captain", feet, kFigureScale, content::CharacterDrawing(0));
    MakeWorldPicture(captain, "Blade", content::CharacterHandPosition(0), 1.0f, content::WeaponDrawing(weapon));
    return captain;
}

// A foe with the marker icons over it that the field shows while a player learns.
void Foe(GameObject& card, const char* name, Vec2 feet, const engine::ShapeRecipe& drawing,
         std::initializer_list<const engine::ShapeRecipe*> markers, float markerHeight) {
    MakeWorldPicture(card, name, feet, kFigureScale, drawing);
    const float apart = 0.45f * kFigureScale;
    // Centres the row of markers over the foe. They stand 0.45 * 150 = 67.5 px apart, so two over
    // a foe at 150 land at 116.25 and 183.75, and a single one at the foe's own x. List order is
    // left to right, the order of the moves.
    float x = feet.x - apart * 0.5f * static_cast<float>(markers.size() - 1);
    for (const engine::ShapeRecipe* marker : markers) {
        // `markerHeight` is in world units above the feet: 1.7 becomes 255 px.
        const Vec2 at{x, feet.y + markerHeight * kFigureScale};
        MakeWorldPicture(card, "MarkerBacking", at, kFigureScale, MarkerBackingDrawing());
        MakeWorldPicture(card, "Marker", at, kFigureScale, *marker, Color::Bytes(207, 255, 112));
        x += apart;
    }
}

// The letter's object is named after the key, "KeyX" giving "KeyXLetter". ShowTutorialKeys looks
// for exactly these names and passes over a missing one in silence, so rename both places
// together.
void Key(GameObject& card, const char* name, const char* letter, Vec2 at) {
    MakePicture(card, name, at, {90.0f, 90.0f}, art::ButtonFace({90.0f, 90.0f}, Color::Bytes(70, 70, 80)));
    MakeText(card, std::string(name) + "Letter", letter, at + Vec2{0.0f, 4.0f}, {90.0f, 90.0f}, 52.0f);
}

void ActionButtonPicture(GameObject& card, const char* name, const char* label, Vec2 at, Color color) {
    constexpr Vec2 kSize{210.0f, 120.0f};
    MakePicture(card, name, at, kSize, art::ButtonFace(kSize, color));
    MakeText(card, std::string(name) + "Label", label, at, kSize, 42.0f).sizeRow = kTutorialMovesRow;
}

// Each key sits 130 px above the button it stands for, Z over PARRY and X over ATTACK. The letters
// are only defaults until ShowTutorialKeys replaces them.
void TwoMovesPicture(GameObject& card) {
    Captain(card, {0.0f, kPictureY - 100.0f});
    ActionButtonPicture(card, "ParryPicture", "PARRY", {-220.0f, kPictureY - 20.0f}, Color::Bytes(58, 132, 188));
    ActionButtonPicture(card, "AttackPicture", "ATTACK", {220.0f, kPictureY - 20.0f}, palette::kRedButton);
    Key(card, "KeyZ", "Z", {-220.0f, kPictureY + 110.0f});
    Key(card, "KeyX", "X", {220.0f, kPictureY + 110.0f});
}

void SkeletonAndArrowPicture(GameObject& card) {
    Captain(card, {-250.0f, kPictureY - 100.0f});
    Foe(card, "Skeleton", {20.0f, kPictureY - 100.0f}, SkeletonDrawing(), {&AttackMarkerDrawing()}, 1.7f);
    // The arrow flies 90 px above the ground line, so its marker height is lower to keep the icons
    // nearly level: 140 + 172.5 = 312.5, against 50 + 255 = 305 for the skeleton.
    Foe(card, "Arrow", {215.0f, kPictureY - 10.0f}, ArrowDrawing(), {&ParryMarkerDrawing()}, 1.15f);
}

void GhoulPicture(GameObject& card) {
    Captain(card, {-200.0f, kPictureY - 100.0f});
    Foe(card, "Ghoul", {150.0f, kPictureY - 110.0f}, GhoulDrawing(), {&AttackMarkerDrawing(), &ParryMarkerDrawing()},
        1.7f);
    // Added after the ghoul, at the same point and scale, so that the claws line up with the body.
    MakeWorldPicture(card, "GhoulClaws", {150.0f, kPictureY - 110.0f}, kFigureScale, GhoulClawsDrawing());
}

void ShieldSkeletonPicture(GameObject& card) {
    Captain(card, {-200.0f, kPictureY - 100.0f});
    Foe(card, "ShieldSkeleton", {150.0f, kPictureY - 100.0f}, ShieldSkeletonDrawing(),
        {&ParryMarkerDrawing(), &AttackMarkerDrawing()}, 1.7f);
}

// Places its markers by hand, because Foe draws its figure at the full kFigureScale and these two
// are drawn at 150 * 0.8 = 120 px to the unit. Each pair is 90 px apart and centred on its foe:
// -215 and -125 around the squid at -170, 145 and 235 around the shark at 190.
void SquidAndSharkPicture(GameObject& card) {
    constexpr float kSmaller = 0.8f;
    MakeWorldPicture(card, "Squid", {-170.0f, kPictureY - 110.0f}, kFigureScale * kSmaller, SquidDrawing());
    MakeWorldPicture(card, "Shark", {190.0f, kPictureY - 110.0f}, kFigureScale * kSmaller, SharkDrawing());
    for (const float x : {-215.0f, -125.0f}) {
        MakeWorldPicture(card, "MarkerBacking", {x, kPictureY + 110.0f}, kFigureScale, MarkerBackingDrawing());
        MakeWorldPicture(card, "Marker", {x, kPictureY + 110.0f}, kFigureScale, AttackMarkerDrawing(),
                         Color::Bytes(207, 255, 112));
    }
    for (const float x : {145.0f, 235.0f}) {
        MakeWorldPicture(card, "MarkerBacking", {x, kPictureY + 110.0f}, kFigureScale, MarkerBackingDrawing());
        MakeWorldPicture(card, "Marker", {x, kPictureY + 110.0f}, kFigureScale, ParryMarkerDrawing(),
                         Color::Bytes(207, 255, 112));
    }
}

void GoldPicture(GameObject& card) {
    MakeWorldPicture(card, "Chest", {-170.0f, kPictureY - 110.0f}, 100.0f, art::GoldChest());
    Captain(card, {150.0f, kPictureY - 100.0f}, 12);
    MakePicture(card, "Coin", {300.0f, kPictureY + 150.0f}, {70.0f, 70.0f}, art::Coin(70.0f));
}

// One entry per page, in rack order. Too many entries fail to compile, but too few leave null
// pointers, and BuildPage calls `picture` unchecked. The first text must keep the phrases "Press X
// " and "Press Z ", which ShowTutorialKeys searches for.
constexpr std::array<Page, game::TutorialScreen::kPageCount> kPages{{
    {"TWO MOVES",
     "Press X or tap ATTACK\nto swing your blade.\n\nPress Z or tap PARRY\nto block a blow.\n\n"
     "Act when a foe stands\nright in front of you.",
     TwoMovesPicture},
    {"SKELETON AND ARROW",
     "A skeleton falls to\none ATTACK.\n\nAn arrow is stopped\nby one PARRY.\n\n"
     "The mark over a foe\nshows the move it needs.",
     SkeletonAndArrowPicture},
    {"GHOUL",
     "ATTACK a ghoul to\nstagger it, then PARRY\nto finish it off.\n\n"
     "The wrong move leaves\nyou dazed for a second.",
     GhoulPicture},
    {"SHIELD SKELETON",
     "PARRY to knock its\nshield aside, then\nATTACK while it reels.\n\n"
     "Swing at nothing and\nyou tire for two seconds.",
     ShieldSkeletonPicture},
    {"SQUID AND SHARK",
     "A squid takes\ntwo ATTACKS.\n\nA shark takes\ntwo PARRIES.\n\n"
     "Two hits and you sink.",
     SquidAndSharkPicture},
    {"GOLD AND THE STORE",
     "Fallen foes drop gold.\nSpend it in the STORE\non pirates and weapons.\n\n"
     "A finished task halves\na pirate's price.\n\n"
     "Sunk? One continue a run\nis free, then 100 gold.",
     GoldPicture},
}};

void BuildPage(GameObject& rack, int number) {
    const Page& page = kPages[static_cast<std::size_t>(number)];
    // `number` counts from zero and the object names from one, so entry 0 becomes "Page1". The
    // offset is in the rack's units; the holder's scale below affects only what is inside it.
    GameObject& holder = MakeGroup(rack, "Page" + std::to_string(number + 1),
                                   {game::TutorialScreen::kPageSpacing * static_cast<float>(number), 0.0f});
    // Brings the card back to reference pixels, undoing the enlargement that BuildTutorialPages
    // gives the rack's holder.
    holder.localScale = {engine::Canvas::kUnitsPerPixel, engine::Canvas::kUnitsPerPixel};
    GameObject& card = MakeCard(holder, "Card", {0.0f, kCardLift}, kPageSize);
    MakeText(card, "PageHeading", page.heading, layout::CardRows(kPageSize).Next(80.0f), {640.0f, 80.0f}, 46.0f,
             palette::kInk);
    page.picture(card);
    MakeText(card, "PageText", page.text, {0.0f, kBodyY}, kBodySize, kBodyFont, palette::kInk);
}

// Covers to the left and right of the page on show, the colour of the screen, so
// the neighbouring pages slide in from under them rather than peek in.
void BuildSideCovers(GameObject& screen) {
    constexpr float kCoverWidth = 3000.0f;
    // Half a page plus a margin: 360 + 20 = 380. Each cover's middle is then at 380 + 1500 = 1880
    // on its side, so it spans 380 to 3380 and leaves the page on show free.
    const float inner = kPageSize.x * 0.5f + 20.0f;  // short of the next page's edge
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& cover =
            MakePanel(screen, side < 0.0f ? "CoverLeft" : "CoverRight", {side * (inner + kCoverWidth * 0.5f), 0.0f},
                      {kCoverWidth, kWholeWindow.y}, kScreenColor);
        // The covers are there to hide pages, not to take taps over the wide area they fill.
        cover.Get<engine::Image>()->blocksTaps = false;
    }
}
}  // namespace

// Can be called again whenever the keys change, since it starts from the text in kPages and not
// from what the page shows now. `pages` may be any object above "Page1"; without that page nothing
// happens.
void ShowTutorialKeys(GameObject& pages, const engine::KeyNames& names) {
    GameObject* page = pages.FindDescendant("Page1");
    if (page == nullptr) return;
    const auto write = [page](const char* name, const std::string& text) {
        if (GameObject* object = page->FindDescendant(name)) object->Get<engine::Text>()->text = text;
    };
    write("KeyXLetter", names.AttackKey());
    write("KeyZLetter", names.ParryKey());
    // The page's own text, with the chosen keys where it names X and Z.
    std::string text = kPages[0].text;
    for (const auto& [key, name] :
         {std::pair{"Press X ", &names.AttackKey()}, std::pair{"Press Z ", &names.ParryKey()}}) {
        if (const std::size_t at = text.find(key); at != std::string::npos) {
            text.replace(at, std::char_traits<char>::length(key), "Press " + *name + " ");
        }
    }
    write("PageText", text);
}

// `page` counts from zero and is not checked, here or in TutorialPageText: it must be below
// kPageCount.
const char* TutorialPageHeading(int page) { return kPages[static_cast<std::size_t>(page)].heading; }
const char* TutorialPageText(int page) { return kPages[static_cast<std::size_t>(page)].text; }

// The pages and the controls are siblings on the canvas, each with its own switch, so a caller has
// to turn both on and off. The returned pointers refer to objects the canvas holds.
TutorialScreenParts BuildTutorialPages(GameObject& canvas) {
    GameObject& screen = MakePanel(canvas, "TutorialScreen", {}, kWholeWindow, kScreenColor);
    auto& pages = screen.Add<game::TutorialScreen>();
    MakeText(screen, "TutorialTitle", "HOW TO PLAY", {0.0f, 745.0f}, {860.0f, 100.0f}, 76.0f, palette::kGold);

    // The rack moves in world units: its holder undoes the canvas's scale.
    GameObject& holder = MakeGroup(screen, "PageHolder");
    // The inverse of the scale on each page's holder. The two multiply to 1, so a card keeps its
    // pixel size while the rack between them moves in world units.
    holder.localScale = {1.0f / engine::Canvas::kUnitsPerPixel, 1.0f / engine::Canvas::kUnitsPerPixel};
    GameObject& rack = MakeGroup(holder, "rack", game::TutorialScreen::kRackHome);
    for (int number = 0; number < game::TutorialScreen::kPageCount; ++number) BuildPage(rack, number);
    pages.rack = &rack;
    // Built after the rack, because the covers have to lie over the pages.
    BuildSideCovers(screen);
    screen.SetActive(false);

    GameObject& controls = MakeGroup(canvas, "TutorialScreen_UI");
    // The arrows and the indicator share one row, hence kIndicatorY twice. The callbacks hold the
    // TutorialScreen component by reference, so it must outlive the arrows.
    pages.sliderT = &MakeRackArrows(
        controls, kArrowX, kIndicatorY, kArrowSize, [&pages] { pages.GoLeftOnRack(); },
        [&pages] { pages.GoRightOnRack(); }, "sliderT", kIndicatorY, game::TutorialScreen::kPageCount);
    // MakeRackArrows names the arrows after the operations they call. The lookups are not checked
    // for null, so these strings must match its names.
    pages.leftArrow = controls.FindChild("GoLeftOnRack")->Get<engine::Button>();
    pages.rightArrow = controls.FindChild("GoRightOnRack")->Get<engine::Button>();

    // The two scores side by side, what makes a run epic under them, and the way back
    // into either training.
    // Far enough apart that the two never run together, at any text size.
    constexpr float kColumn = 225.0f;
    // With middles at -225 and 225 and a width of 380, each box starts 35 px from the centre line,
    // which leaves 70 px between them.
    constexpr Vec2 kScoreBox{380.0f, 56.0f};
    TutorialScreenParts parts{&screen, &controls, nullptr, nullptr, nullptr};
    parts.highScore =
        &MakeText(controls, "TutHighScore", "HIGH SCORE 0", {-kColumn, -560.0f}, kScoreBox, 42.0f, palette::kGold);
    parts.epicScore =
        &MakeText(controls, "TutEpicScore", "EPIC SCORE 0", {kColumn, -560.0f}, kScoreBox, 42.0f, palette::kGold);
    parts.highScore->sizeRow = kTutorialScoresRow;
    parts.epicScore->sizeRow = kTutorialScoresRow;
    MakeText(controls, "EpicNote", kEpicRunMeaning, {0.0f, -614.0f}, {860.0f, 40.0f}, 30.0f,
             Color::Bytes(200, 190, 160));
    // Left empty here; the caller gets the group through `parts` to put the training buttons in.
    parts.trainingRow = &MakeGroup(controls, "TrainingRow", {0.0f, -694.0f});
    controls.SetActive(false);
    // Has to come after the pages are built, as it searches the screen for "Page1".
    ShowTutorialKeys(screen, canvas.world().input().keyNames());
    return parts;
}

}  // namespace content
