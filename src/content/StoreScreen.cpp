/*
 * Puts the store screen together in two trees: scenery in the world, whose root carries the Store
 * component, and controls on the canvas. The builders make the objects and store their addresses
 * in the Store's fields, while the buttons call back into the Store through a captured reference.
 * Both trees start switched off, and the Store's wiring is checked once everything is in place.
 * The crew panel works differently: its grid is made when the panel opens and destroyed when it
 * closes, so it reads ownership afresh. The option to wipe purchases is built separately, against
 * the same Store.
 */
#include "content/StoreScreen.h"

#include <memory>
#include <string>

#include "content/CharacterArt.h"
#include "content/Scenery.h"
#include "content/ScreenArt.h"
#include "content/StoreArt.h"
#include "content/UiKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "store/CharacterSelection.h"
#include "store/Store.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// World layout of the scenery, around the racks' row (y = -0.9).
constexpr float kFloor = -2.3f;
// Relative to the rack, not the world: with the row at y = -0.9 it is -2.3 + 0.9 = -1.4. It
// follows kRackHome, so moving the row leaves the feet on the floor.
constexpr float kItemFeet = kFloor - game::Store::kRackHome.y;  // an item's feet, under its rack
constexpr float kCharacterScale = 1.7f;
constexpr float kWeaponScale = 1.8f;
constexpr float kWeaponHangs = -0.5f;    // the grip under the plaque's middle
constexpr float kUprightWeapon = 25.0f;  // the drawings lean forward; on the wall they hang straight

namespace order {
// Higher numbers draw in front. A held weapon must come just above its item, and the frame above
// the bars, to cover the ends of their crossbars.
constexpr int kWall = -60;
constexpr int kItem = -40;
constexpr int kHeldWeapon = -39;
constexpr int kGateBars = -30;
constexpr int kGateFrame = -29;
constexpr int kDog = -28;
}  // namespace order

// Layout of the controls, in reference pixels; everything stays within ±430 so the
// screen reads on the narrowest phones too.
constexpr float kTabsY = 735.0f;
// With tabs at x = -285, 0 and 285 this width leaves 15 between neighbours and puts the outer
// edges at ±420.
constexpr Vec2 kTabSize{270.0f, 110.0f};
constexpr float kPlaqueY = 460.0f;
constexpr Vec2 kPlaqueSize{840.0f, 400.0f};
// A pixel value that does not follow kRackHome; if the row moves, adjust it by hand.
constexpr float kArrowsY = -173.0f;  // level with the racks' row
constexpr float kArrowsX = 340.0f;
constexpr Vec2 kArrowSize{130.0f, 130.0f};
constexpr float kIndicatorY = -470.0f;
constexpr Vec2 kActionSize{460.0f, 140.0f};
// The face spans -635 to -495, just under the indicator, whose lower edge is at -485.
constexpr float kActionY = -565.0f;
constexpr float kBaseDrop = 18.0f;  // the base shows under the face by this much
constexpr float kPurseY = -690.0f;

constexpr Color kPurple = Color::Bytes(120, 70, 170);
constexpr Color kGoldFace = Color::Bytes(214, 160, 40);
constexpr Color kOutOfReach = Color::Bytes(150, 132, 100);
constexpr Color kWarning = Color::Bytes(170, 40, 30);

// The world creates the object and callers get a reference to it. The position is relative to the
// parent, so it also takes on the parent's scale and rotation.
GameObject& Child(GameObject& parent, std::string name, Vec2 position = {}) {
    GameObject& child = parent.world().CreateObject(std::move(name), &parent);
    child.localPosition = position;
    return child;
}

// --- the world part ------------------------------------------------------------------------

GameObject& BuildCharacterRack(GameObject& scenery) {
    // An item's x comes from its catalogue number, not from its place in the list, so a skipped
    // number leaves a gap on the rack.
    GameObject& rack = Child(scenery, "CharacterRack", game::Store::kRackHome);
    for (const game::CatalogueCharacter& character : game::Catalogue::characters) {
        const int number = character.number;
        GameObject& item =
            Child(rack, character.name, {game::Store::kItemSpacing * static_cast<float>(number), kItemFeet});
        // Scaling the item, not the drawing alone, carries the sword along: its hand position is
        // given in the character drawing's own units and grows by the same 1.7.
        item.localScale = {kCharacterScale, kCharacterScale};
        item.Add<engine::Sprite>(&content::CharacterDrawing(number), order::kItem);
        // Every pirate on the rack shows off the starting sword; locked ones are
        // silhouettes, sword and all.
        GameObject& sword = Child(item, "Sword", content::CharacterHandPosition(number));
        sword.Add<engine::Sprite>(&content::WeaponDrawing(game::Catalogue::kStartingItem), order::kHeldWeapon);
    }
    return rack;
}

GameObject& BuildWeaponRack(GameObject& scenery) {
    GameObject& rack = Child(scenery, "WeaponRack", game::Store::kRackHome);
    for (const game::CatalogueWeapon& weapon : game::Catalogue::weapons) {
        GameObject& item =
            Child(rack, weapon.name, {game::Store::kItemSpacing * static_cast<float>(weapon.number), 0.0f});
        // The plaque sits on the unscaled item and the weapon on a child, so the weapon's scale
        // and rotation leave the plaque as drawn.
        item.Add<engine::Sprite>(&art::WeaponPlaque(), order::kItem);
        GameObject& drawing = Child(item, "Weapon", {0.0f, kWeaponHangs});
        drawing.localScale = {kWeaponScale, kWeaponScale};
        drawing.localRotation = kUprightWeapon;
        drawing.Add<engine::Sprite>(&content::WeaponDrawing(weapon.number), order::kHeldWeapon);
    }
    return rack;
}

GameObject& BuildGoldRack(GameObject& scenery) {
    GameObject& rack = Child(scenery, "PurchaseableRack", game::Store::kRackHome);
    // The chest's drawing has its bottom on y = 0, so placing it at kItemFeet stands it on the
    // floor without an offset.
    GameObject& chest = Child(rack, game::Catalogue::watchForGold.name, {0.0f, kItemFeet});
    chest.Add<engine::Sprite>(&art::GoldChest(), order::kItem);
    return rack;
}

// The bars rise into the beam while "GateOpen" is up and drop back when it falls.
void GatePose(engine::Animator& animator, GameObject& gate) {
    // The bars reach 1.35 below their centre, so a rise of 3.2 lifts their lower ends to 1.85,
    // clear of the beam's top at 1.48.
    constexpr float kRise = 3.2f;
    constexpr double kSwing = 0.25;
    // Without this, a gate that has no bars yet would be asked for a child it lacks.
    if (gate.ChildCount() == 0) return;
    const double since = animator.SecondsSinceBoolChanged("GateOpen");
    // The share of the swing since the last change, held at 1 once the time is up. After 0.1 s it
    // is 0.4: an opening gate stands at 0.4 × 3.2 = 1.28, a closing one at 0.6 × 3.2 = 1.92.
    const float done = since >= kSwing ? 1.0f : static_cast<float>(since / kSwing);
    const float open = animator.GetBool("GateOpen") ? done : 1.0f - done;
    // Relies on the bars being the gate's first child, as BuildJailGate makes them.
    gate.Child(0).localPosition = {0.0f, kRise * open};
}

GameObject& BuildJailGate(GameObject& scenery) {
    // The gate's centre stands 0.8 × 1.7 = 1.36 above the floor: -1.4 + 1.36 = -0.04 from the row,
    // or y = -0.94 in the world. Its posts then end at -2.39, a little below the floor line.
    const float middle = kItemFeet + 0.8f * kCharacterScale;
    GameObject& gate = Child(scenery, "JailGate", {0.0f, game::Store::kRackHome.y + middle});
    Child(gate, "Bars").Add<engine::Sprite>(&art::JailGateBars(), order::kGateBars);
    gate.Add<engine::Sprite>(&art::JailGateFrame(), order::kGateFrame);
    // The gate starts open; GatePose reads this flag by the same name, so rename both or neither.
    gate.Add<engine::Animator>(GatePose).SetBool("GateOpen", true);
    return gate;
}

// --- the canvas part --------------------------------------------------------------------------

// A tab: brighter and a little raised while "IsSelected" is up.
engine::Animator& MakeTab(GameObject& controls, const char* name, const char* label, float x,
                          std::function<void()> onClick) {
    engine::Button& tab = MakeFacedButton(controls, name, label, {x, kTabsY}, kTabSize, std::move(onClick));
    // One size for the three labels, the one the longest of them fits at across
    // nearly the whole tab.
    constexpr float kTabLabelSize = 42.0f;
    constexpr float kTabLabelInset = 14.0f;
    // The label is looked up among the tab's children and may be absent, in which case the tab
    // keeps its default text settings.
    if (auto* text = tab.gameObject().GetInChildren<engine::Text>()) {
        text->fontSize = kTabLabelSize;
        // 270 less two insets of 14 leaves 242 for the label.
        text->size.x = kTabSize.x - 2.0f * kTabLabelInset;
        text->sizeRow = kStoreTabsRow;
    }
    // Both faces are fetched once and kept as pointers into the recipe cache, so switching tabs
    // draws on ready-made recipes.
    const engine::ShapeRecipe* chosen = &art::ButtonFace(kTabSize, palette::kGoldButton);
    const engine::ShapeRecipe* other = &art::ButtonFace(kTabSize, art::Darker(palette::kSeaButton, 0.8f));
    // The pose outlives this call, so it captures by value. It sets the whole position each time
    // it runs, so moving a tab from elsewhere would not last; change x or kTabsY instead.
    return tab.gameObject().Add<engine::Animator>([chosen, other, x](engine::Animator& animator, GameObject& object) {
        const bool selected = animator.GetBool("IsSelected");
        if (auto* button = object.Get<engine::Button>()) button->recipe = selected ? chosen : other;
        object.localPosition = {x, kTabsY + (selected ? 10.0f : 0.0f)};
    });
}

void BuildPlaque(GameObject& controls, game::Store& store) {
    GameObject& plaque = MakeCard(controls, "ItemPlaque", {0.0f, kPlaqueY}, kPlaqueSize);
    // The name, the price note and the task stand in rows under the card's rule.
    constexpr float kGap = 16.0f;
    // Next hands out rows from the top down, so the order of the calls is the order on the card.
    // The three rows and two gaps take 90 + 16 + 60 + 16 + 110 = 292 of the card's 400.
    layout::CardRows rows(kPlaqueSize);
    store.CharacterNameText =
        &MakeText(plaque, "CharacterNameText", "", rows.Next(90.0f, kGap), {780.0f, 90.0f}, 72.0f, palette::kInk);
    // Kept in a variable because two texts share this row; a second call to Next would put the
    // notice one row lower.
    const Vec2 notePlace = rows.Next(60.0f, kGap);
    store.descText = &MakeText(plaque, "descText", "", notePlace, {780.0f, 60.0f}, 46.0f, kWarning);
    store.videoNotice = &MakeText(plaque, "NoVideoNotice", "No video is ready. Try again soon.", notePlace,
                                  {780.0f, 60.0f}, 40.0f, kWarning);
    // Hidden from the start, or it would lie over the price note in the same place.
    store.videoNotice->gameObject().SetActive(false);
    store.taskText = &MakeText(plaque, "taskText", "", rows.Next(110.0f), {760.0f, 110.0f}, 40.0f, palette::kInk);
}

void BuildActionButton(GameObject& controls, game::Store& store) {
    // Three looks, each a face and a base of the same size, so the Store can swap a pair without
    // moving anything. A new look needs both halves.
    store.goldButton = &art::StoreButtonFace(kActionSize, kGoldFace);
    store.goldButtonBase = &art::StoreButtonBase(kActionSize, kGoldFace);
    store.purpleButton = &art::StoreButtonFace(kActionSize, kPurple);
    store.purpleButtonBase = &art::StoreButtonBase(kActionSize, kPurple);
    store.unaffordableButton = &art::StoreButtonFace(kActionSize, kOutOfReach);
    store.unaffordableButtonBase = &art::StoreButtonBase(kActionSize, kOutOfReach);

    // Made before the face so that it lies beneath it. Its bottom edge is at -653 and the face's
    // at -635, which leaves the 18 pixels of kBaseDrop in view.
    GameObject& base = MakeGroup(controls, "theButtonBase", {0.0f, kActionY - kBaseDrop});
    auto& baseImage = base.Add<engine::Image>(Color::White(), store.purpleButtonBase);
    baseImage.size = kActionSize;
    // The base and the coin are decoration; neither may catch a tap meant for the button.
    baseImage.blocksTaps = false;
    store.theButtonBase = &base;

    // The button's own label is empty because the text is made separately below, where the Store
    // gets a pointer to change it.
    engine::Button& face = MakeButton(controls, "BuyCharacter_WithAchievement", "", {0.0f, kActionY}, kActionSize,
                                      [&store] { store.BuyCharacter_WithAchievement(); });
    // Purple like the base above; the two have to start as a matching pair.
    face.recipe = store.purpleButton;
    store.theButton = &face.gameObject();
    // The text moves 30 to the right to make room for the coin at -150. The Store holds the offset
    // too, so the label is placed from that one value.
    store.labelBesideCoin = 30.0f;
    store.BuyButton_Goldtext =
        &MakeText(face.gameObject(), "BuyButton_Goldtext", "", {store.labelBesideCoin, 0.0f}, {340.0f, 100.0f}, 62.0f);
    GameObject& coin = MakeGroup(face.gameObject(), "goldbuttonicon", {-150.0f, 0.0f});
    auto& coinImage = coin.Add<engine::Image>(Color::White(), &art::Coin(80.0f));
    coinImage.size = {80.0f, 80.0f};
    coinImage.blocksTaps = false;
    store.goldbuttonicon = &coin;
}

void BuildPurse(GameObject& controls, game::Store& store) {
    GameObject& purse = MakeGroup(controls, "Purse", {0.0f, kPurseY});
    auto& backing = purse.Add<engine::Image>(Color::Bytes(20, 30, 50, 190));
    backing.size = {560.0f, 64.0f};
    backing.blocksTaps = false;
    auto& label = MakeText(purse, "PurseLabel", "YOUR GOLD", {-110.0f, 0.0f}, {300.0f, 60.0f}, 38.0f);
    // Right-aligned, the words end at x = 40. The coin covers 52 to 104 and the left-aligned
    // amount starts at 130, so a longer amount grows away from the coin.
    label.align = engine::TextAlign::Right;
    MakePicture(purse, "PurseCoin", {78.0f, 0.0f}, {52.0f, 52.0f}, art::Coin(52.0f));
    store.StoreGoldText =
        &MakeText(purse, "StoreGoldText", "0", {205.0f, 0.0f}, {150.0f, 60.0f}, 44.0f, palette::kGold);
    store.StoreGoldText->align = engine::TextAlign::Left;
}

// --- the crew grid -------------------------------------------------------------------------------

// Narrow enough that the marker's ring around an outer cell stays off the card's
// border; the name stands on the cell's parchment, above its frame.
constexpr Vec2 kCellSize{230.0f, 290.0f};
constexpr float kFigurePixelsPerUnit = 115.0f;
constexpr float kFigureFeet = -72.0f;
// The box covers -123 to -89: below the figure's feet at -72 and above the parchment's lower edge
// at -129.
constexpr Vec2 kNamePlace{0.0f, -106.0f};
constexpr Vec2 kNameBox{196.0f, 34.0f};

// A fresh grid each time the crew panel opens, so its marker starts on the pirate
// equipped at that moment. Owned pirates can be chosen; the others show as
// silhouettes and cannot.
engine::Template CrewGrid(game::Store& store, std::function<void()> close) {
    // The template runs its builder on each Instantiate, long after this function has returned. It
    // therefore holds its own copy of close, while the Store is held by reference and must outlive
    // it.
    return {
        "CharacterSelection", [&store, close](GameObject& root) {
            auto& grid = root.Add<game::CharacterSelection>();
            for (std::size_t slot = 0; slot < game::CharacterSelection::kSlots.size(); ++slot) {
                const Vec2 at = game::CharacterSelection::kSlots[slot];
                // The slot's index doubles as the character number, so the order of kSlots decides
                // who stands where.
                const int number = static_cast<int>(slot);
                // Slots past the catalogue become placeholders, and the continue below keeps them
                // from indexing the characters array out of range.
                if (!game::Catalogue::IsCharacter(number)) {
                    GameObject& empty = MakeGroup(root, "MoreCrewSoon", at);
                    auto& cell = empty.Add<engine::Image>(Color{1.0f, 1.0f, 1.0f, 0.45f}, &art::GridCell(kCellSize));
                    cell.size = kCellSize;
                    MakeText(empty, "Label", "MORE CREW\nSOON", {0.0f, 0.0f}, {kNameBox.x, 120.0f}, 34.0f,
                             palette::kInk);
                    continue;
                }
                // Read while the grid is built, so a pirate bought later shows as owned the next
                // time the panel opens.
                const bool owned = store.CharacterOwned(number);
                const auto& character = game::Catalogue::characters[slot];
                engine::Button& button = MakeButton(root, "SelectChar_1(" + std::to_string(number) + ")", "", at,
                                                    kCellSize, [&grid, number, close] {
                                                        // Choose first, then close: close destroys the grid
                                                        // this reference points to, so nothing may use it
                                                        // afterwards.
                                                        grid.SelectChar_1(number);
                                                        close();
                                                    });
                button.recipe = &art::GridCell(kCellSize);
                button.interactable = owned;
                // A black tint turns the drawing of a locked pirate into a silhouette, so no
                // second drawing is needed.
                MakeWorldPicture(button.gameObject(), "Figure", {0.0f, kFigureFeet}, kFigurePixelsPerUnit,
                                 content::CharacterDrawing(number), owned ? Color::White() : Color::Black());
                MakeText(button.gameObject(), "Label", owned ? character.name : game::Catalogue::kLockedName,
                         kNamePlace, kNameBox, 24.0f, palette::kInk);
            }
            // Added after the cells so that it lies over them, and closed to taps below so that
            // the cell under it can still be pressed.
            GameObject& marker = MakeGroup(root, "selectionIndicator");
            auto& frame = marker.Add<engine::Image>(Color::White(), &art::SelectionFrame(kCellSize));
            frame.size = kCellSize;
            frame.blocksTaps = false;
            grid.selectionIndicator = &marker;
        }};
}

void BuildCrewPanel(GameObject& controls, GameObject& overlays, game::Store& store) {
    GameObject& panel = MakePanel(overlays, "CrewPanel", {}, kWholeWindow, palette::kShade);
    GameObject& card = MakeCard(panel, "Card", {0.0f, 60.0f}, {864.0f, 1300.0f});
    // The rows are worked out from the card's size, repeated here; change it in both places.
    MakeText(card, "CrewTitle", "CHOOSE YOUR PIRATE", layout::CardRows({864.0f, 1300.0f}).Next(90.0f), {760.0f, 90.0f},
             60.0f, palette::kInk);
    GameObject& gridHolder = MakeGroup(card, "GridHolder", {0.0f, -20.0f});
    panel.SetActive(false);

    engine::World& world = panel.world();
    // Shared by the BACK button and the cells. It finds the grid by the name given in CrewGrid, so
    // the two strings must match, and it refreshes the Store's texts because the chosen pirate may
    // have changed.
    const auto close = [&world, &panel, &gridHolder, &store] {
        if (GameObject* grid = gridHolder.FindChild("CharacterSelection")) world.Destroy(*grid);
        panel.SetActive(false);
        store.SetCharacterTexts();
    };
    // Shared ownership keeps the template alive in the button's handler after this function
    // returns, and copying that handler copies a pointer instead of the template.
    auto grid = std::make_shared<engine::Template>(CrewGrid(store, close));
    MakeFacedButton(card, "CloseCrew", "BACK", {0.0f, -560.0f}, {420.0f, 120.0f}, close, palette::kRedButton).goesBack =
        true;
    MakeFacedButton(controls, "OpenCrew", "CREW", {290.0f, 860.0f}, {260.0f, 110.0f},
                    [&world, &panel, &gridHolder, grid] {
                        // A second press while the panel is open would otherwise add a second
                        // grid, and close removes just the one it finds.
                        if (panel.activeSelf()) return;
                        panel.SetActive(true);
                        world.Instantiate(*grid, &gridHolder);
                    });
}
}  // namespace

// Places two mirrored arrows at ±arrowX and a page indicator between them. The arrows only run the
// given callbacks; the caller gets the slider back and has to keep its value in step with the
// rack.
engine::Slider& MakeRackArrows(GameObject& controls, float arrowX, float arrowY, Vec2 arrowSize,
                               std::function<void()> goLeft, std::function<void()> goRight, const char* indicatorName,
                               float indicatorY, int pages) {
    engine::Button& left = MakeButton(controls, "GoLeftOnRack", "", {-arrowX, arrowY}, arrowSize, std::move(goLeft));
    left.recipe = &art::ArrowButton(arrowSize, false);
    engine::Button& right = MakeButton(controls, "GoRightOnRack", "", {arrowX, arrowY}, arrowSize, std::move(goRight));
    right.recipe = &art::ArrowButton(arrowSize, true);

    GameObject& indicator = MakeGroup(controls, indicatorName, {0.0f, indicatorY});
    auto& slider = indicator.Add<engine::Slider>();
    slider.size = {360.0f, 30.0f};
    // Starting at -1 makes the range as long as the number of pages, so zero-based page p stands
    // at (p + 1) / pages: with 4 pages the first is at a quarter and the last at the full length.
    // At least one page is needed for a range above zero.
    slider.minValue = -1.0f;
    slider.maxValue = static_cast<float>(pages - 1);
    return slider;
}

StoreScreenParts BuildStoreScreen(engine::World& world, GameObject& canvas, GameObject& overlays) {
    GameObject& scenery = world.CreateObject("StoreScreen");
    // Switched off before anything is added, so the Store and its scenery are put together under
    // an inactive root.
    scenery.SetActive(false);
    // The handlers below capture this reference, so the scenery must live as long as the controls
    // and the crew panel.
    auto& store = scenery.Add<game::Store>();

    GameObject& quarters = Child(scenery, "characterBackground");
    AddScenery(quarters, art::CrewQuarters(), order::kWall);
    GameObject& armoury = Child(scenery, "WeaponBackground");
    AddScenery(armoury, art::Armoury(), order::kWall);
    store.characterBackground = &quarters;
    store.WeaponBackground = &armoury;
    store.characterRack = &BuildCharacterRack(scenery);
    store.weaponRack = &BuildWeaponRack(scenery);
    store.purchaseableRack = &BuildGoldRack(scenery);
    store.jailGate = &BuildJailGate(scenery);
    // The paws are on y = 0 of the drawing, so the floor's height is used as it is. The nose
    // reaches x = 1.75 - 0.47 = 1.28, over the gate's right post, which is why the dog draws in
    // front of the frame.
    GameObject& dog = Child(scenery, "Dog", {1.75f, kFloor});
    dog.Add<engine::Sprite>(&art::ShopDog(), order::kDog);
    store.Dog = &dog;

    GameObject& controls = MakeGroup(canvas, "StoreScreen_UI");
    store.characterTab = &MakeTab(controls, "ViewCharacters", "PIRATES", -285.0f, [&store] { store.ViewCharacters(); });
    store.weaponTab = &MakeTab(controls, "ViewWeapons", "WEAPONS", 0.0f, [&store] { store.ViewWeapons(); });
    store.purchaseablesTab =
        &MakeTab(controls, "ViewPurchaseables", "GOLD", 285.0f, [&store] { store.ViewPurchaseables(); });
    BuildPlaque(controls, store);
    store.sliderC = &MakeRackArrows(
        controls, kArrowsX, kArrowsY, kArrowSize, [&store] { store.GoLeftOnRack(); },
        [&store] { store.GoRightOnRack(); }, "sliderC", kIndicatorY, game::Store::kIndicatorPages);
    BuildActionButton(controls, store);
    BuildPurse(controls, store);
    BuildCrewPanel(controls, overlays, store);
    controls.SetActive(false);
    // Must stay after the last builder, since each of them fills some of the Store's pointers. Set
    // a new reference above this line.
    FailOnMissingWiring("the store's Store", store.MissingReferences());
    return {&scenery, &controls, &store};
}

void BuildResetPurchases(GameObject& optionsCard, float buttonY, GameObject& overlays, game::Store& store) {
    // The strings go by position: the panel's name, then pairs of an object's name and its text,
    // for the title, the note, the confirming button and the closing one.
    GameObject& confirm =
        MakeConfirmDialog(overlays,
                          {"ResetPurchasesPanel", "ResetTitle", "WIPE PURCHASES?", "ResetNote",
                           "Every pirate and weapon you\nbought goes back to the store,\nand the tasks start over.\n"
                           "Your gold and high scores stay.",
                           "ResetCharacterPurchases", "WIPE", "CloseResetPurchases", "KEEP"},
                          [&store] { store.ResetCharacterPurchases(); });
    // This button just shows the dialog; the purchases are wiped by the dialog's own confirming
    // action. The dialog is built once and shown again on later presses, so it must outlive the
    // options card's button.
    MakeFacedButton(
        optionsCard, "OpenResetPurchases", "WIPE PURCHASES", {0.0f, buttonY}, {640.0f, 120.0f},
        [&confirm] { confirm.SetActive(true); }, palette::kRedButton);
}

}  // namespace content
