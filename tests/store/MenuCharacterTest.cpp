// The main menu's figure of the equipped pair, following the store, the crew grid
// and the stored numbers; and the crew grid itself.

#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/engine/Ui.h"
#include "store/CharacterSelection.h"
#include "store/MenuCharacter.h"
#include "store/Store.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;

// Looks the component up afresh on each call and dereferences it unchecked, so the menu's figures
// must exist and carry a MenuCharacter.
game::MenuCharacter& Display(const Game& game) { return *game.Screens().menuCharacters->Get<game::MenuCharacter>(); }

game::Store& TheStore(const Game& game) { return *game.Screens().storeScreen->Get<game::Store>(); }

// The names of the switched-on figures, characters then weapons.
std::string Shown(const Game& game) {
    // Each switched-on figure adds its name and a semicolon, with one space between the two
    // groups, as in "Deadbones; Bone;". A second figure left on by mistake would appear in the
    // text and fail the comparison.
    std::string shown;
    const game::MenuCharacter& display = Display(game);
    for (const engine::GameObject* figure : display.chars) {
        if (figure->activeSelf()) shown += figure->name + ";";
    }
    shown += " ";
    for (const engine::GameObject* figure : display.weapons) {
        if (figure->activeSelf()) shown += figure->name + ";";
    }
    return shown;
}

TEST(MenuCharacter, ShowsTheStoredPairAtStartAndOnlyThatPair) {
    Game game({{"active_character_number", 6}, {"active_weapon_number", 9}});
    EXPECT_EQ(Shown(game), "Deadbones; Bone;");
    EXPECT_EQ(Display(game).charNum, 6);
    EXPECT_EQ(Display(game).weaponNum, 9);
}

TEST(MenuCharacter, FollowsAChangeOfTheEquippedNumbersOnTheNextFrame) {
    Game game({{"active_character_number", 7}});
    ASSERT_EQ(Shown(game), "Poseidon; Basic Sword;");
    // Changes the manager's field only and writes nothing to the store, so the display must be
    // following the manager and not the saved value.
    game.State().active_Char_Num = 6;
    game.Frames(1);
    EXPECT_EQ(Shown(game), "Deadbones; Basic Sword;");
    game.State().active_Weap_Num = 18;
    game.Frames(1);
    EXPECT_EQ(Shown(game), "Deadbones; Ghostly Blade;");
}

// The number 8 is one past the last character and -1 lies below the first weapon. The display
// still records the 8 in charNum, but the figures from the last valid pair stay on.
TEST(MenuCharacter, ANumberOutsideTheCatalogueLeavesTheFiguresAsTheyWere) {
    Game game({{"active_character_number", 3}, {"active_weapon_number", 2}});
    game.State().active_Char_Num = 8;
    game.State().active_Weap_Num = -1;
    game.Frames(1);
    EXPECT_EQ(Display(game).charNum, 8);
    EXPECT_EQ(Shown(game), "Rogue; Axe;");
}

TEST(MenuCharacter, AWeaponEquippedInTheStoreShowsInTheFirstFrameBackOnTheMenu) {
    Game game({{"gold", 1000}});
    game.Screens().ItemStore();
    game.Frames(1);
    game::Store& store = TheStore(game);
    store.ViewWeapons();
    // The weapon rack starts at 0, so eighteen steps to the right end on weapon 18.
    for (int step = 0; step < 18; ++step) store.GoRightOnRack();
    // No owned key was saved for this weapon, so this one call both buys and equips it.
    store.BuyCharacter_WithAchievement();
    EXPECT_EQ(game.State().active_Weap_Num, 18);
    game.Frames(3);
    EXPECT_EQ(Display(game).weaponNum, 0) << "the display stands still while the store is open";

    game.Screens().BackToMenu();
    // One frame has to be enough, otherwise the old weapon would be seen briefly on returning to
    // the menu.
    game.Frames(1);
    EXPECT_EQ(Shown(game), "Captain Gorvick; Ghostly Blade;");
    const engine::GameObject& hand = *game.Screens().menuCharacters->FindChild("Hand");
    // The weapon must hang directly under the hand, not merely somewhere below the menu's figures.
    EXPECT_EQ(game.Screens().menuCharacters->FindDescendant("Ghostly Blade")->parent(), &hand);
}

// Opening the grid puts the marker on the equipped character, here slot 2 at (270, 345). Choosing
// 5 updates the manager, the store and the grid's own selection, but must not move the marker.
TEST(CharacterSelection, ChoosingStoresAtOnceAndLeavesTheMarkerWhereItWas) {
    platform::Log::Capture log;
    Game game({{"character2_Owned", 1}, {"character5_Owned", 1}, {"active_character_number", 2}});
    game.Screens().ItemStore();
    game.Frames(1);
    game.world.Press(*game.world.Find("OpenCrew")->Get<engine::Button>());
    // The grid is looked up only after this frame, once the press on OpenCrew has taken effect.
    game.Frames(1);
    engine::GameObject* gridObject = game.world.Find("CharacterSelection");
    ASSERT_NE(gridObject, nullptr);
    game::CharacterSelection& grid = *gridObject->Get<game::CharacterSelection>();
    EXPECT_TRUE(log.Contains("Character Selected: 2"));
    EXPECT_EQ(grid.selectionIndicator->localPosition, (engine::Vec2{270.0f, 345.0f}));

    grid.SelectChar_1(5);
    EXPECT_EQ(game.State().active_Char_Num, 5);
    EXPECT_EQ(game.Store().Read("active_character_number"), 5);
    EXPECT_EQ(grid.selectionIndicator->localPosition, (engine::Vec2{270.0f, 345.0f}));
    EXPECT_EQ(grid.selectedCharacter(), 5);
}

TEST(CharacterSelection, TheMarkerTakesEachOfTheNineSlotsAndNothingElse) {
    platform::Log::Capture log;
    Game game;
    // Built on its own without a game object, so the marker wired below is all it has to work
    // with.
    game::CharacterSelection grid;
    engine::GameObject& marker = game.world.CreateObject("marker");
    grid.selectionIndicator = &marker;
    for (int slot = 0; slot < 9; ++slot) {
        grid.MoveSelectionIndicator(slot);
        EXPECT_EQ(marker.localPosition, game::CharacterSelection::kSlots[static_cast<std::size_t>(slot)]);
        EXPECT_TRUE(log.Contains("Character Selected: " + std::to_string(slot)));
    }
    // Both numbers lie just outside 0 to 8 and are ignored: the marker stays on slot 8, the last
    // one the loop reached, and nothing is logged for 9.
    grid.MoveSelectionIndicator(9);
    grid.MoveSelectionIndicator(-1);
    EXPECT_EQ(marker.localPosition, (engine::Vec2{270.0f, -265.0f}));
    EXPECT_FALSE(log.Contains("Character Selected: 9"));
    EXPECT_EQ(game::CharacterSelection::kSlots[0], (engine::Vec2{-270.0f, 345.0f}));
    // The slots checked here lie 270 apart across and 305 apart down: slot 4 is at -270 + 270 = 0
    // and 345 - 305 = 40.
    EXPECT_EQ(game::CharacterSelection::kSlots[4], (engine::Vec2{0.0f, 40.0f}));
}

TEST(CharacterSelection, TheCrewGridOffersOwnedPiratesOnlyAndClosesOnAChoice) {
    Game game({{"character4_Owned", 1}});
    game.Screens().ItemStore();
    game.Frames(1);
    game.world.Press(*game.world.Find("OpenCrew")->Get<engine::Button>());
    game.Frames(1);
    for (int number = 0; number < 8; ++number) {
        const std::string name = "SelectChar_1(" + std::to_string(number) + ")";
        const engine::GameObject* cell = game.world.Find(name);
        ASSERT_NE(cell, nullptr) << name;
        // Character 0 can be chosen without an owned key; of the others only 4 was saved as owned.
        EXPECT_EQ(cell->Get<engine::Button>()->interactable, number == 0 || number == 4) << name;
    }
    EXPECT_TRUE(game.world.Press(*game.world.Find("SelectChar_1(4)")->Get<engine::Button>()));
    game.Frames(1);
    // The choice removes the grid object itself, so code holding a pointer to it must not use it
    // after this frame.
    EXPECT_EQ(game.world.Find("CharacterSelection"), nullptr);
    EXPECT_EQ(game.State().active_Char_Num, 4);
    // The store on the captain now offers to equip him again.
    EXPECT_EQ(TheStore(game).BuyButton_Goldtext->text, "Equip");
}

}  // namespace
