// The store screen: what it shows for each kind of item, what its action button
// does with the gold at hand, the arrows, tabs and slides, the banana, the reset and
// the owned flags across a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "StoreFixture.h"
#include "state/Catalogue.h"
#include "support/NamedRows.h"

namespace {

using game::Catalogue;
using game::Store;
using storetest::StoreBench;

// The three faces the action button can wear: Gold for a price the player can pay, Purple for an
// owned item or the video offer, OutOfReach for a price above the gold at hand. With 500 gold a
// price of 500 is Gold, with 499 it is OutOfReach.
enum class Look { Gold, Purple, OutOfReach };

// Reads the look back from the button itself. Face and base have to come from the same pair, so a
// button on which only one of the two was changed gives "mixed", a word that no Look has, and the
// comparison fails.
const char* LookName(const StoreBench& bench) {
    const game::Store& store = bench.Store();
    if (bench.FaceLook() == store.goldButton && bench.BaseLook() == store.goldButtonBase) return "gold";
    if (bench.FaceLook() == store.purpleButton && bench.BaseLook() == store.purpleButtonBase) return "purple";
    if (bench.FaceLook() == store.unaffordableButton && bench.BaseLook() == store.unaffordableButtonBase) {
        return "out of reach";
    }
    return "mixed";
}

// Gives the same words as the overload above, so that an expected and a shown look can be compared
// as text and a failure prints both in plain words. The final "?" is reached only by a value
// outside the enumerators and matches nothing the other overload returns.
const char* LookName(Look look) {
    switch (look) {
        case Look::Gold: return "gold";
        case Look::Purple: return "purple";
        case Look::OutOfReach: return "out of reach";
    }
    return "?";
}

// One item in one saved state, with what the store must show before the action button is pressed
// and what must have changed after it. The look also decides the expected coin, label position and
// gate, so those have no fields of their own.
struct ActionRow {
    const char* name;
    // Saved values the bench starts from. A key may be left out: rows without a gold entry expect
    // to end with 0 gold.
    StoreBench::Stored stored;
    // Only the character and weapon screens work here. The test leaves the character screen for
    // kWeaponScreen alone, and it looks up the item in the weapon rack for any value other than
    // kCharacterScreen.
    int screen;
    // Serves both as the number of steps to the right from the start of the rack and as the index
    // of the item among the rack's children, so the two orders must agree.
    int position;
    // What the item shows before the press.
    const char* itemName;
    const char* description;
    // Compared character by character. The monkey's "Task Complete " ends in a space while the
    // rogue's "Task Complete" does not, and trimming either one fails its row.
    const char* taskLine;
    // The price in digits for an item not yet owned, "Equip" for one that is owned but not in use.
    const char* label;
    Look look;
    // True for an item that is not owned, whether or not it can be paid for. It describes the
    // state before the press; the tint is not looked at again after a purchase.
    bool itemTintedBlack;
    // After the press.
    int goldAfter;
    const char* labelAfter;
    // The whole journal of the press, so an extra write fails as surely as a missing one. A
    // purchase saves the equipped number first, then the gold, then the owned flag, and the banana
    // adds the monkey's task last. An empty list means that a refused purchase must save nothing.
    std::vector<std::string> writes;  // in order
};
using testsupport::PrintTo;

// Carries no set-up of its own: the bench needs the row's saved values in its constructor, so the
// test body builds it.
class StoreAction : public ::testing::TestWithParam<ActionRow> {};

// Walks to the item, checks the whole display, then presses the action button once and checks
// gold, label and saved writes. Each row gets a new bench, so no purchase reaches another row.
TEST_P(StoreAction, ShowsTheItemThenBuysEquipsOrRefusesWithTheGoldAtHand) {
    const ActionRow& row = GetParam();
    StoreBench bench(row.stored);
    bench.Open();
    if (row.screen == Store::kWeaponScreen) bench.Store().ViewWeapons();
    // GoTo moves by a number of steps, which equals the position only because the rack has just
    // been opened at 0. The assertion after it ends the test if the walk stopped elsewhere, since
    // the later checks would then describe another item.
    bench.GoTo(row.position);
    ASSERT_EQ(bench.Store().rackPosition, row.position);

    EXPECT_EQ(bench.TextOf("CharacterNameText"), row.itemName);
    EXPECT_EQ(bench.TextOf("descText"), row.description);
    EXPECT_EQ(bench.TextOf("taskText"), row.taskLine);
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), row.label);
    EXPECT_STREQ(LookName(bench), LookName(row.look));
    // Both priced looks carry the coin, even when the price is out of reach. Only "Equip" stands
    // without it, which is why the label offset below follows the same condition.
    EXPECT_EQ(bench.CoinShown(), row.look != Look::Purple);
    // The label makes room for the coin, or stands in the middle of the button.
    EXPECT_EQ(bench.Store().BuyButton_Goldtext->gameObject().localPosition.x,
              row.look != Look::Purple ? bench.Store().labelBesideCoin : 0.0f);
    // The gate belongs to the character screen, so weapon rows skip it. It must stand open for an
    // owned pirate and stay shut for one that can merely be paid for.
    if (row.screen == Store::kCharacterScreen) {
        EXPECT_EQ(bench.GateOpen(), row.look == Look::Purple);
    }

    engine::GameObject* rack =
        row.screen == Store::kCharacterScreen ? bench.Store().characterRack : bench.Store().weaponRack;
    // A character is tinted on the item and on its first child, and both must agree. For a weapon
    // only the first child is checked.
    engine::GameObject& item = rack->Child(static_cast<std::size_t>(row.position));
    const engine::Color expectedTint = row.itemTintedBlack ? engine::Color::Black() : engine::Color::White();
    EXPECT_EQ(bench.Tint(item.Child(0)), expectedTint);
    if (row.screen == Store::kCharacterScreen) {
        EXPECT_EQ(bench.Tint(item), expectedTint);
    }

    // Drops whatever was saved while opening and browsing, so that the comparison at the end sees
    // the writes of this one press.
    bench.saved.journal.clear();
    bench.Store().BuyCharacter_WithAchievement();
    // The gold is checked in the game state and again in the text on screen, because a purchase
    // has to update both. The label is read without another step on the rack, so the press itself
    // must redraw the button.
    EXPECT_EQ(bench.State().gold, row.goldAfter);
    EXPECT_EQ(bench.TextOf("StoreGoldText"), std::to_string(row.goldAfter));
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), row.labelAfter);
    EXPECT_EQ(bench.saved.journal, row.writes);
}

// Prices are tested on both sides of their limit: 499 refuses and 500 buys, leaving 0. A finished
// task halves the price, so the rogue drops from 1000 to 500 and 500 gold is enough. Counting
// tasks show what is left: 50 games less 12 gives 38, and 500 skeletons less 120 gives 380. Ruby
// and the mimic are bought with their tasks unfinished, so a task lowers the price but does not
// bar the sale. The first captain and sword rows save no owned flag for number 0, yet expect
// "Equip".
INSTANTIATE_TEST_SUITE_P(Items, StoreAction,
                         ::testing::Values(ActionRow{"captain_equipped_again",
                                                     {{"character3_Owned", 1}, {"active_character_number", 3}},
                                                     Store::kCharacterScreen,
                                                     0,
                                                     "Captain Gorvick",
                                                     "",
                                                     "",
                                                     "Equip",
                                                     Look::Purple,
                                                     false,
                                                     0,
                                                     "Active",
                                                     {"active_character_number=0"}},
                                           ActionRow{"owned_mermaid_equipped",
                                                     {{"character5_Owned", 1}, {"gold", 40}},
                                                     Store::kCharacterScreen,
                                                     5,
                                                     "Mermaid",
                                                     "",
                                                     "",
                                                     "Equip",
                                                     Look::Purple,
                                                     false,
                                                     40,
                                                     "Active",
                                                     {"active_character_number=5"}},
                                           ActionRow{"ruby_one_gold_short",
                                                     {{"gamesplayed", 12}, {"gold", 499}},
                                                     Store::kCharacterScreen,
                                                     1,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task: Play 38 more games",
                                                     "500",
                                                     Look::OutOfReach,
                                                     true,
                                                     499,
                                                     "500",
                                                     {}},
                                           ActionRow{"ruby_at_exactly_her_price",
                                                     {{"gamesplayed", 12}, {"gold", 500}},
                                                     Store::kCharacterScreen,
                                                     1,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task: Play 38 more games",
                                                     "500",
                                                     Look::Gold,
                                                     true,
                                                     0,
                                                     "Active",
                                                     {"active_character_number=1", "gold=0", "character1_Owned=1"}},
                                           ActionRow{"rogue_full_price_999",
                                                     {{"gold", 999}},
                                                     Store::kCharacterScreen,
                                                     3,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task: Kill 50 More Squids",
                                                     "1000",
                                                     Look::OutOfReach,
                                                     true,
                                                     999,
                                                     "1000",
                                                     {}},
                                           ActionRow{"rogue_task_done_500",
                                                     {{"rogueTaskComplete", 1}, {"gold", 500}},
                                                     Store::kCharacterScreen,
                                                     3,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task Complete",
                                                     "500",
                                                     Look::Gold,
                                                     true,
                                                     0,
                                                     "Active",
                                                     {"active_character_number=3", "gold=0", "character3_Owned=1"}},
                                           ActionRow{"rogue_task_done_499",
                                                     {{"rogueTaskComplete", 1}, {"gold", 499}},
                                                     Store::kCharacterScreen,
                                                     3,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task Complete",
                                                     "500",
                                                     Look::OutOfReach,
                                                     true,
                                                     499,
                                                     "500",
                                                     {}},
                                           ActionRow{"monkey_task_done_250",
                                                     {{"monkeyTaskComplete", 1}, {"gold", 250}},
                                                     Store::kCharacterScreen,
                                                     2,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task Complete ",
                                                     "250",
                                                     Look::Gold,
                                                     true,
                                                     0,
                                                     "Active",
                                                     {"active_character_number=2", "gold=0", "character2_Owned=1"}},
                                           ActionRow{"mimic_counts_down",
                                                     {{"totalskeletonkilled", 120}, {"gold", 5000}},
                                                     Store::kCharacterScreen,
                                                     4,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task: Kill 380 More Skeletons",
                                                     "1000",
                                                     Look::Gold,
                                                     true,
                                                     4000,
                                                     "Active",
                                                     {"active_character_number=4", "gold=4000", "character4_Owned=1"}},
                                           ActionRow{"poseidon_locked",
                                                     {{"gold", 1999}},
                                                     Store::kCharacterScreen,
                                                     7,
                                                     "???",
                                                     "- 50% Off -",
                                                     "Task: Score 100 Or More In A Single Game",
                                                     "2000",
                                                     Look::OutOfReach,
                                                     true,
                                                     1999,
                                                     "2000",
                                                     {}},
                                           ActionRow{"basic_sword_equipped_again",
                                                     {{"weapon4_Owned", 1}, {"active_weapon_number", 4}},
                                                     Store::kWeaponScreen,
                                                     0,
                                                     "Basic Sword",
                                                     "",
                                                     "",
                                                     "Equip",
                                                     Look::Purple,
                                                     false,
                                                     0,
                                                     "Active",
                                                     {"active_weapon_number=0"}},
                                           ActionRow{"whip_at_exactly_its_price",
                                                     {{"gold", 500}},
                                                     Store::kWeaponScreen,
                                                     6,
                                                     "???",
                                                     "",
                                                     "",
                                                     "500",
                                                     Look::Gold,
                                                     true,
                                                     0,
                                                     "Active",
                                                     {"active_weapon_number=6", "gold=0", "weapon6_Owned=1"}},
                                           ActionRow{"whip_one_gold_short",
                                                     {{"gold", 499}},
                                                     Store::kWeaponScreen,
                                                     6,
                                                     "???",
                                                     "",
                                                     "",
                                                     "500",
                                                     Look::OutOfReach,
                                                     true,
                                                     499,
                                                     "500",
                                                     {}},
                                           ActionRow{"banana_completes_the_monkey_task",
                                                     {{"gold", 1000}},
                                                     Store::kWeaponScreen,
                                                     14,
                                                     "???",
                                                     "",
                                                     "",
                                                     "1000",
                                                     Look::Gold,
                                                     true,
                                                     0,
                                                     "Active",
                                                     {"active_weapon_number=14", "gold=0", "weapon14_Owned=1",
                                                      "monkeyTaskComplete=1"}},
                                           ActionRow{"owned_ghostly_blade_equipped",
                                                     {{"weapon18_Owned", 1}, {"gold", 7}},
                                                     Store::kWeaponScreen,
                                                     18,
                                                     "Ghostly Blade",
                                                     "",
                                                     "",
                                                     "Equip",
                                                     Look::Purple,
                                                     false,
                                                     7,
                                                     "Active",
                                                     {"active_weapon_number=18"}}),
                         testsupport::RowName{});

// Covers both directions: a Store with nothing attached must report its gaps by name, and the
// bench's complete store must report none. Only a sample of the names is looked for, so a newly
// added reference is not covered by the first half.
TEST(Store, NamesEveryMissingReferenceAndTheBuiltStoreMissesNone) {
    engine::World bare;
    engine::GameObject& screen = bare.CreateObject("StoreScreen");
    screen.SetActive(false);  // as the menu keeps it until opened: a bare store is never switched on
    const std::vector<const char*> missing = screen.Add<Store>().MissingReferences();
    // The names are held as string_view so that std::find compares the text. With plain const char
    // pointers it would compare addresses, and equal names could be missed.
    for (const std::string_view name : {"characterRack", "jailGate", "theButton", "videoNotice", "sliderC"}) {
        EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
    }
    EXPECT_EQ(std::find(missing.begin(), missing.end(), std::string_view("unaffordableButton")), missing.end())
        << "the faded price is optional";

    StoreBench bench;
    EXPECT_TRUE(bench.Store().MissingReferences().empty());
}

// Leaves the store on the weapon rack at position 3 before closing it, so the second opening has a
// tab, a position and a moved rack to put back. Without that detour the checks would pass on a
// store that resets nothing.
TEST(Store, OpeningAlwaysShowsTheCaptainWithThePiratesTabChosen) {
    StoreBench bench({{"character1_Owned", 1}});
    bench.Open();
    bench.Store().ViewWeapons();
    bench.GoTo(3);
    bench.Close();
    bench.Open();
    // Gives any movement time to end before the rack positions are compared exactly.
    bench.Frames(6);
    const Store& store = bench.Store();
    EXPECT_EQ(store.screenActive, Store::kCharacterScreen);
    EXPECT_EQ(store.rackPosition, 0);
    EXPECT_EQ(bench.TextOf("CharacterNameText"), "Captain Gorvick");
    // No active character was saved, so the captain is the one in use and the button reads
    // "Active" rather than "Equip".
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), "Active");
    EXPECT_TRUE(store.characterTab->GetBool("IsSelected"));
    EXPECT_FALSE(store.weaponTab->GetBool("IsSelected"));
    EXPECT_FALSE(store.purchaseablesTab->GetBool("IsSelected"));
    // The hidden racks are checked too. The weapon rack was moved to position 3 and must be back
    // at its start, although it is not on show.
    for (engine::GameObject* rack : {store.characterRack, store.weaponRack, store.purchaseableRack}) {
        EXPECT_EQ(rack->Position(), Store::kRackHome) << rack->name;
    }
    EXPECT_TRUE(store.characterRack->activeSelf());
    EXPECT_FALSE(store.weaponRack->activeSelf());
    EXPECT_TRUE(store.Dog->activeSelf());
    EXPECT_TRUE(store.jailGate->activeSelf());
    EXPECT_TRUE(store.characterBackground->activeSelf());
    EXPECT_FALSE(store.WeaponBackground->activeSelf());
    // A wide window shows the neighbours as well: each is tinted as owned or locked.
    for (std::size_t number = 1; number < 8; ++number) {
        // Only character1_Owned was saved, so number 1 is white and numbers 2 to 7 are black. The
        // captain at 0 is left out of the loop.
        EXPECT_EQ(bench.Tint(store.characterRack->Child(number)),
                  number == 1 ? engine::Color::White() : engine::Color::Black())
            << number;
    }
}

// The captain is already in use on a new bench, so these presses buy nothing and the test sees the
// movement alone.
TEST(Store, ThePressMovementDropsTheFaceForATenthOfASecondAndAClosedScreenOpensWithItUp) {
    StoreBench bench;
    bench.Open();
    engine::GameObject& face = *bench.Store().theButton;
    // Copied before the first press, because the face's own position changes during the movement.
    const engine::Vec2 home = face.localPosition;
    bench.Store().BuyCharacter_WithAchievement();
    // No frame has run since the press, so the drop has to happen within the call itself.
    EXPECT_LT(face.localPosition.y, home.y);
    bench.Frames(6);
    EXPECT_EQ(face.localPosition, home);

    bench.Store().BuyCharacter_WithAchievement();
    bench.Close();  // within the tenth of a second: the movement ends with the face down
    bench.Open();
    // No frame runs between opening and this check, so it is the opening that must lift the face,
    // not a movement that carries on.
    EXPECT_EQ(face.localPosition, home);
}

// Runs all cases on one bench, so each tab also has to undo what the tab before it set. The
// pirates come last because the store opens on them: as the first case, the switch would have
// nothing to change.
TEST(Store, TabsChooseTheirRackAndScenery) {
    struct Case {
        const char* name;
        // A pointer to the tab's handler, which lets one loop body press a different tab for each
        // row.
        void (Store::*view)();
        int screen;
        const char* itemName;
    };
    const Case cases[] = {{"weapons", &Store::ViewWeapons, Store::kWeaponScreen, "Basic Sword"},
                          {"gold", &Store::ViewPurchaseables, Store::kPurchaseableScreen, "Watch For Gold"},
                          {"pirates", &Store::ViewCharacters, Store::kCharacterScreen, "Captain Gorvick"}};
    StoreBench bench;
    bench.Open();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        (bench.Store().*row.view)();
        const Store& store = bench.Store();
        // The scenery knows only two states. Dog, gate and character background go with the
        // pirates, while the gold rack shares the weapon background, so a single flag settles
        // these four expectations.
        const bool characters = row.screen == Store::kCharacterScreen;
        EXPECT_EQ(store.screenActive, row.screen);
        EXPECT_EQ(bench.TextOf("CharacterNameText"), row.itemName);
        EXPECT_EQ(store.characterTab->GetBool("IsSelected"), characters);
        EXPECT_EQ(store.weaponTab->GetBool("IsSelected"), row.screen == Store::kWeaponScreen);
        EXPECT_EQ(store.purchaseablesTab->GetBool("IsSelected"), row.screen == Store::kPurchaseableScreen);
        EXPECT_EQ(store.characterRack->activeSelf(), characters);
        EXPECT_EQ(store.weaponRack->activeSelf(), row.screen == Store::kWeaponScreen);
        EXPECT_EQ(store.purchaseableRack->activeSelf(), row.screen == Store::kPurchaseableScreen);
        EXPECT_EQ(store.Dog->activeSelf(), characters);
        EXPECT_EQ(store.jailGate->activeSelf(), characters);
        EXPECT_EQ(store.characterBackground->activeSelf(), characters);
        EXPECT_EQ(store.WeaponBackground->activeSelf(), !characters);
    }
}

// Tries each rack one step before its start and three steps past its end. The gold rack has a
// single item, so both arrows must leave it where it is.
TEST(Store, ArrowsStopAtBothEndsOfEachRack) {
    struct Case {
        const char* name;
        void (Store::*view)();
        // The last valid position, not the number of items: 7 means eight pirates, counted from 0.
        int last;
    };
    const Case cases[] = {{"pirates", &Store::ViewCharacters, 7},
                          {"weapons", &Store::ViewWeapons, 18},
                          {"gold", &Store::ViewPurchaseables, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new bench for each case, so that every rack starts at position 0 and nothing is left
        // over from the walk along the rack before it.
        StoreBench bench;
        bench.Open();
        (bench.Store().*row.view)();
        bench.Frames(6);
        Store& store = bench.Store();
        // The rack is picked by its last position, which works only while the three values differ.
        // If a rack grows, its number has to change here as well as in the table.
        engine::GameObject* rack = row.last == 7    ? store.characterRack
                                   : row.last == 18 ? store.weaponRack
                                                    : store.purchaseableRack;
        // Already at 0, so this tap must change neither the position nor the place of the rack.
        store.GoLeftOnRack();
        bench.Frames(6);
        EXPECT_EQ(store.rackPosition, 0);
        EXPECT_EQ(rack->Position(), Store::kRackHome);

        bench.GoTo(row.last + 3);  // three taps past the end
        EXPECT_EQ(store.rackPosition, row.last);
        // Items stand 5 units apart and the rack moves left to bring one to the middle: position 7
        // puts it at -35 and position 18 at -90. The exact comparison needs the slide to be over
        // by the time GoTo returns.
        EXPECT_EQ(rack->Position(), (engine::Vec2{-5.0f * static_cast<float>(row.last), -0.9f}));
        // The indicator shows the remainder after division by six: 1 for position 7, and 0 for
        // position 18 and for the gold rack. These are small whole numbers, so comparing floats
        // for equality is exact.
        EXPECT_EQ(store.sliderC->value, static_cast<float>(row.last % 6));
    }
}

// Walks the weapon rack, which is long enough to pass the end of the indicator three times.
TEST(Store, PageIndicatorCountsSixPositionsThenStartsAgain) {
    StoreBench bench;
    bench.Open();
    bench.Store().ViewWeapons();
    // Lists the positions around the wraps and one start of a page. 5 and 17 show the last mark,
    // while 6, 12 and 18 begin again at 0; positions that are not listed are passed without a
    // check.
    const std::map<int, float> expected{{5, 5.0f}, {6, 0.0f}, {12, 0.0f}, {17, 5.0f}, {18, 0.0f}};
    for (int position = 1; position <= 18; ++position) {
        // No frames run between the taps, so the indicator must follow the position at the tap and
        // not wait for the rack to arrive.
        bench.Store().GoRightOnRack();
        if (const auto found = expected.find(position); found != expected.end()) {
            EXPECT_EQ(bench.Store().sliderC->value, found->second) << "at position " << position;
        }
    }
    // Going back from 18 to 17 crosses a page boundary the other way, so the indicator has to jump
    // from 0 up to 5.
    bench.Store().GoLeftOnRack();
    EXPECT_EQ(bench.Store().sliderC->value, 5.0f) << "back at 17";
}

TEST(Store, ASlideTakesAFifteenthOfASecondOfRealTimeEvenWithTheGameStopped) {
    StoreBench bench;
    bench.Open();
    // With the time scale at 0 the game's own clock stands still. A slide driven by scaled time
    // would never leave its place, and the checks below would fail.
    bench.world.SetTimeScale(0.0);
    Store& store = bench.Store();
    store.GoRightOnRack();
    // The first step runs at once, with the frame time of the frame it was tapped in.
    EXPECT_LT(store.characterRack->Position().x, 0.0f);
    // Together with the check above, this pins the rack strictly between 0 and -5: it has started
    // moving but has not jumped to its target.
    EXPECT_GT(store.characterRack->Position().x, -5.0f);
    bench.Frames(3);
    EXPECT_EQ(store.characterRack->Position(), (engine::Vec2{-5.0f, -0.9f}));

    // Two taps within one slide: the rack ends on the later target.
    store.GoRightOnRack();
    // One frame is too short for a slide to end, so the next tap arrives while the rack is still
    // moving.
    bench.Frames(1);
    store.GoRightOnRack();
    bench.Frames(4);
    // The position counts taps, not finished slides: 1 after the first slide, then 2 and 3. The
    // rack must end at 3 times -5, which is -15, and not at the -10 of the slide that was cut
    // short.
    EXPECT_EQ(store.rackPosition, 3);
    EXPECT_EQ(store.characterRack->Position(), (engine::Vec2{-15.0f, -0.9f}));
}

// Follows one bench from the monkey's full price, through the purchase that completes his task, to
// his reduced price, without a restart in between.
TEST(Store, TheBananaThenShowsTheMonkeyTaskCompleteAtHalfPrice) {
    StoreBench bench({{"gold", 1000}});
    bench.Open();
    bench.GoTo(2);
    EXPECT_EQ(bench.TextOf("taskText"), "Task: Find The Banana ");
    // The full price, seen before the task is done. The same label must read 250 further down.
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), "500");
    bench.Store().ViewWeapons();
    // The walk counts from 0, although the pirates' rack was left at position 2, so it relies on
    // the change of tab starting the new rack at its first item.
    bench.GoTo(Catalogue::kBananaWeapon);
    bench.Store().BuyCharacter_WithAchievement();
    // Read straight after the purchase, with no frame in between: the buying itself saves the
    // finished task.
    EXPECT_EQ(bench.saved.Read("monkeyTaskComplete"), 1);

    bench.Store().ViewCharacters();
    bench.GoTo(Catalogue::kMonkeyCharacter);
    // Completing the task does not hand over the monkey. He is still unnamed and still has to be
    // paid for.
    EXPECT_EQ(bench.TextOf("CharacterNameText"), "???");
    EXPECT_EQ(bench.TextOf("taskText"), "Task Complete ");
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), "250");
    // The purchase took 1000 of 1000 gold, so even the halved price of 250 is more than the 0 that
    // is left.
    EXPECT_STREQ(LookName(bench), "out of reach") << "the banana took all 1000 gold";
}

// Presses the button while no video is ready. The offer must then end in a notice, with nothing
// paid out and nothing saved.
TEST(Store, TheGoldRackAsksForTheVideoAndSaysWhenThereIsNone) {
    StoreBench bench({{"gold", 30}});
    bench.Open();
    bench.Store().ViewPurchaseables();
    EXPECT_EQ(bench.TextOf("CharacterNameText"), "Watch For Gold");
    EXPECT_EQ(bench.TextOf("taskText"), "Watch an Ad for 50 Gold");
    EXPECT_EQ(bench.TextOf("descText"), "");
    EXPECT_EQ(bench.TextOf("BuyButton_Goldtext"), "Watch");
    // The video has no price, so the button wears the same purple as "Equip" does for an owned
    // item.
    EXPECT_STREQ(LookName(bench), "purple");
    EXPECT_FALSE(bench.Store().videoNotice->gameObject().activeSelf());

    // Cleared here so that the empty journal below speaks for the press alone.
    bench.saved.journal.clear();
    bench.Store().BuyCharacter_WithAchievement();
    EXPECT_TRUE(bench.Store().videoNotice->gameObject().activeSelf());
    EXPECT_EQ(bench.TextOf("NoVideoNotice"), "No video is ready. Try again soon.");
    // Still 30. Paying out the 50 gold without a video would have made it 80.
    EXPECT_EQ(bench.State().gold, 30);
    EXPECT_TRUE(bench.saved.journal.empty());

    bench.Store().ViewCharacters();
    EXPECT_FALSE(bench.Store().videoNotice->gameObject().activeSelf()) << "the notice goes with the rack it was for";
}

// Sets nearly everything to a value other than 0, so that a wiped entry can be told from one that
// was kept. TutorialMarkers_ON is the exception: it is stored as 0 and must stay so.
TEST(Store, ResetWipesPurchasesTasksAndCountersButLeavesGoldAndHighScores) {
    StoreBench bench({{"gold", 777},
                      {"highscore", 150},
                      {"epichighscore", 120},
                      {"TutorialMarkers_ON", 0},
                      {"tutorialComplete", 1},
                      {"personalAds", 1},
                      {"gamesplayed", 60},
                      {"totalsquidkilled", 10},
                      {"totalskeletonkilled", 20},
                      {"totalshieldkilled", 30},
                      {"totalghoulkilled", 40},
                      {"rubyTaskComplete", 1},
                      {"monkeyTaskComplete", 1},
                      {"character1_Owned", 1},
                      {"character6_Owned", 1},
                      {"weapon3_Owned", 1},
                      {"weapon18_Owned", 1},
                      {"active_character_number", 6},
                      {"active_weapon_number", 18}});
    bench.Open();
    // These counts are set in the running game after opening and are not among the saved values
    // above, so the test also shows what the reset does to the state in memory.
    bench.State().basic_Killed = 4;
    bench.State().shark_Killed = 3;

    bench.Store().ResetCharacterPurchases();

    const game::GameManager& state = bench.State();
    // The gold is checked in memory and in the saved values, since a reset that touched only one
    // of them would come to light at the next start.
    EXPECT_EQ(state.gold, 777);
    EXPECT_EQ(bench.saved.Read("gold"), 777);
    EXPECT_EQ(bench.saved.Read("highscore"), 150);
    EXPECT_EQ(bench.saved.Read("epichighscore"), 120);
    EXPECT_EQ(bench.saved.Read("TutorialMarkers_ON", 1), 0);
    EXPECT_EQ(bench.saved.Read("tutorialComplete"), 1);
    EXPECT_EQ(bench.saved.Read("personalAds"), 1);
    EXPECT_EQ(state.active_Char_Num, 0);
    EXPECT_EQ(state.active_Weap_Num, 0);
    EXPECT_EQ(state.consentAsked, 0);
    EXPECT_EQ(state.basic_Killed, 0);
    // The reset clears basic_Killed but leaves shark_Killed at 3. The two lines hold that
    // difference in place, so a change that clears both fails here.
    EXPECT_EQ(state.shark_Killed, 3);
    // Includes entries the bench did not start with, such as consentAsked and the rogue's task.
    // They must read 0 after the reset just like those that held a value.
    for (const char* key : {"consentAsked", "active_character_number", "active_weapon_number", "gamesplayed",
                            "totalsquidkilled", "totalskeletonkilled", "totalshieldkilled", "totalghoulkilled",
                            "rubyTaskComplete", "monkeyTaskComplete", "rogueTaskComplete", "mimicTaskComplete",
                            "mermaidTaskComplete", "deadbonesTaskComplete", "poseidonTaskComplete"}) {
        EXPECT_EQ(bench.saved.Find(key), 0) << key;
    }
    // Starts at 1 because number 0 is not bought in the store. The weapon loop below leaves out
    // its first item for the same reason.
    for (int number = 1; number < Catalogue::kCharacterCount; ++number) {
        EXPECT_FALSE(bench.Store().CharacterOwned(number)) << number;
        EXPECT_EQ(bench.saved.Find("character" + std::to_string(number) + "_Owned"), 0) << number;
    }
    for (int number = 1; number < Catalogue::kWeaponCount; ++number) {
        EXPECT_FALSE(bench.Store().WeaponOwned(number)) << number;
        EXPECT_EQ(bench.saved.Find("weapon" + std::to_string(number) + "_Owned"), 0) << number;
    }

    // The tasks count from their full targets again; the high score of 150 puts
    // Poseidon's task back at once.
    bench.Frames(1);
    // The loop above found this same key at 0, so the order counts: the reset wipes the flag, and
    // one frame later the kept high score of 150, above the 100 asked for, sets it again.
    EXPECT_EQ(bench.saved.Read("poseidonTaskComplete"), 1);
    bench.GoTo(1);
    // Shows that the counters in use were wiped as well as the saved ones. The 60 games played
    // before the reset were already more than the 50 asked for, and 10 squids would have left 40
    // to kill, not 50.
    EXPECT_EQ(bench.TextOf("taskText"), "Task: Play 50 more games");
    bench.GoTo(2);  // from 1 to 3
    EXPECT_EQ(bench.TextOf("taskText"), "Task: Kill 50 More Squids");
    bench.GoTo(3);  // to 6
    // With the 40 ghouls from before the reset the text would have asked for 60 more.
    EXPECT_EQ(bench.TextOf("taskText"), "Task: Kill 100 More Ghouls");
}

// Buys the whole stock on one bench, then starts a second one from nothing but the values the
// first one saved. A purchase held only in memory would be lost on the way.
TEST(Store, EveryPurchaseIsStillOwnedAfterARestart) {
    // Declared outside the block so that it outlives the first bench, which is destroyed before
    // the second is built.
    std::map<std::string, int> kept;
    {
        // Has to cover the full price of every pirate and weapon together, or a late purchase is
        // refused and shows up as not owned after the restart.
        StoreBench bench({{"gold", 50000}});
        bench.world.LoadScene(0);
        bench.Frames(1);
        bench.Open();
        for (int number = 1; number < Catalogue::kCharacterCount; ++number) {
            // A single step, not the item's number: the loop moves on by one from wherever the
            // last purchase was made, visiting 1 to 7 in turn.
            bench.GoTo(1);
            bench.Store().BuyCharacter_WithAchievement();
        }
        bench.Store().ViewWeapons();
        for (int number = 1; number < Catalogue::kWeaponCount; ++number) {
            bench.GoTo(1);
            bench.Store().BuyCharacter_WithAchievement();
        }
        // Plays the writes back in order, so a later value replaces an earlier one under the same
        // key. Gold is saved at each purchase, and only the last amount remains.
        for (const std::string& write : bench.saved.journal) {
            const auto equals = write.find('=');
            // Splits an entry such as "gold=0" at its first equals sign into key and number. Every
            // entry needs that sign and digits after it, as std::stoi throws otherwise.
            kept[write.substr(0, equals)] = std::stoi(write.substr(equals + 1));
        }
    }
    StoreBench restarted(StoreBench::Stored(kept.begin(), kept.end()));
    restarted.Open();
    // Buying also equips, so the last pirate and the last weapon bought are the ones in use: 7 and
    // 18.
    EXPECT_EQ(restarted.State().active_Char_Num, 7);
    EXPECT_EQ(restarted.State().active_Weap_Num, 18);
    for (int number = 1; number < Catalogue::kCharacterCount; ++number) {
        SCOPED_TRACE(Catalogue::characters[static_cast<std::size_t>(number)].name);
        EXPECT_TRUE(restarted.Store().CharacterOwned(number));
        restarted.GoTo(1);
        EXPECT_EQ(restarted.TextOf("CharacterNameText"), Catalogue::characters[static_cast<std::size_t>(number)].name);
    }
    restarted.Store().ViewWeapons();
    for (int number = 1; number < Catalogue::kWeaponCount; ++number) {
        SCOPED_TRACE(Catalogue::weapons[static_cast<std::size_t>(number)].name);
        EXPECT_TRUE(restarted.Store().WeaponOwned(number));
        restarted.GoTo(1);
        // Each weapon bought was in use until the next one replaced it, so only number 18 reads
        // "Active" and the others offer "Equip". A price here would mean that a purchase was lost.
        EXPECT_EQ(restarted.TextOf("BuyButton_Goldtext"), number == 18 ? "Active" : "Equip");
    }
}

}  // namespace
