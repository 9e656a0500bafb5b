// The store on the real game through its console: a weapon bought and equipped,
// the menu figure holding it, the run's character holding it; and purchases kept
// by the saved-progress file across a relaunch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace {

using e2e::LineWith;
using e2e::RunGame;
using e2e::Transcript;

// Plays the store by feeding line scripts to the headless game and reading the JSON it prints.
// Each test makes a temporary data folder, sets starting progress as key=value pairs through this
// helper, and runs a script of taps, frame steps and expect lines. The script checks the screens
// as it goes; the C++ side then checks the exit code and searches the printed lines for stored
// values and state. Launches given the same folder share saved progress, so a new folder means a
// new player.
std::vector<std::string> Launch(const e2e::TempDataDir& data, std::vector<std::string> stored = {}) {
    return e2e::HeadlessLaunch(data, 11, std::move(stored));
}

TEST(StoreConsole, AWeaponBoughtAndEquippedIsHeldOnTheMenuAndInTheRun) {
    e2e::TempDataDir data;
    // consentAsked keeps the first-launch advert question off the menu, and tutorialComplete lets
    // SelectScreen lead to scene 1 rather than a tutorial. One button both buys and equips, and a
    // bought weapon is Active at once. To see Equip on the whip, the script first changes view and
    // back, which puts the rack at its start, and makes weapon 0 active there.
    const auto run = RunGame(Launch(data, {"consentAsked=1", "tutorialComplete=1", "gold=600"}),
                             "frames 1\n"
                             "tap ItemStore\n"
                             "frames 1\n"
                             "tap ViewWeapons\n"
                             "frames 1\n"
                             "expect text CharacterNameText == \"Basic Sword\"\n"
                             // Six steps along the weapon rack: the whip, 500 gold.
                             "tap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\n"
                             "tap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 6\n"
                             "expect state storeRackPosition == 6\n"
                             "expect text CharacterNameText == \"???\"\n"
                             "expect text BuyButton_Goldtext == \"500\"\n"
                             "tap BuyCharacter_WithAchievement\n"
                             "frames 1\n"
                             "expect text CharacterNameText == \"Whip\"\n"
                             "expect text BuyButton_Goldtext == \"Active\"\n"
                             "expect text StoreGoldText == \"100\"\n"
                             "stored gold\n"
                             "stored weapon6_Owned\n"
                             // Back to the basic sword, then equip the whip again.
                             "tap ViewCharacters\nframes 1\ntap ViewWeapons\nframes 1\n"
                             "tap BuyCharacter_WithAchievement\nframes 1\n"
                             "expect state active_Weap_Num == 0\n"
                             "tap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\n"
                             "tap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 1\ntap GoRightOnRack\nframes 6\n"
                             "expect text BuyButton_Goldtext == \"Equip\"\n"
                             "tap BuyCharacter_WithAchievement\n"
                             "frames 1\n"
                             "expect text BuyButton_Goldtext == \"Active\"\n"
                             "stored active_weapon_number\n"
                             "tap BackToMenu\n"
                             "frames 1\n"
                             "expect state menuWeapon == Whip\n"
                             "state\n"
                             "tap SelectScreen\n"
                             "until state scene == 1 timeout 5\n"
                             "frames 2\n"
                             "state\n");
    // Fatal, because the searches below mean little if the script failed; the transcript shows how
    // far it got.
    ASSERT_EQ(run.exitCode, 0) << Transcript(run);
    // LineWith gives an empty string when no printed line holds the fragment, so this asks whether
    // the line was printed at all. 600 gold less the whip's 500 leaves 100.
    EXPECT_NE(LineWith(run, R"({"key":"gold","value":100,"saved":true})"), "") << Transcript(run);
    EXPECT_NE(LineWith(run, R"({"key":"weapon6_Owned","value":1,"saved":true})"), "") << Transcript(run);
    // Weapons are numbered by rack position: six steps from 0 reach weapon6_Owned, and the same 6
    // is stored here and shown as active_Weap_Num.
    EXPECT_NE(LineWith(run, R"({"key":"active_weapon_number","value":6,"saved":true})"), "") << Transcript(run);

    // The script prints state once on the menu and once in the run; the quoted field name picks
    // out the right one.
    const std::string menu = LineWith(run, R"("menuCharacter":)");
    EXPECT_NE(menu.find(R"("active_Weap_Num":6)"), std::string::npos) << menu;
    // Both fields are matched as one piece of text, so the check also depends on state printing
    // them side by side in this order.
    EXPECT_NE(menu.find(R"("menuCharacter":"Captain Gorvick","menuWeapon":"Whip")"), std::string::npos) << menu;
    const std::string inRun = LineWith(run, R"("runCharacter":)");
    EXPECT_NE(inRun.find(R"("runCharacter":"Captain Gorvick","runWeapon":"Whip","runWeaponHeld":true)"),
              std::string::npos)
        << inRun;
    // Only the weapon was changed, so the character must still be number 0.
    EXPECT_NE(inRun.find(R"("active_Char_Num":0,"active_Weap_Num":6)"), std::string::npos) << inRun;
}

TEST(StoreConsole, PurchasesAndTheEquippedPairSurviveARelaunch) {
    // One folder serves both launches and has to outlive them, since it is all that carries
    // progress from the first to the second.
    e2e::TempDataDir data;
    // Buys the character and then the weapon one step along their racks. Together they cost 600,
    // leaving 100 of the 700.
    const auto first = RunGame(Launch(data, {"consentAsked=1", "gold=700"}),
                               "frames 1\n"
                               "tap ItemStore\nframes 1\n"
                               "tap GoRightOnRack\nframes 6\n"
                               "tap BuyCharacter_WithAchievement\nframes 1\n"
                               "tap ViewWeapons\nframes 1\n"
                               "tap GoRightOnRack\nframes 6\n"
                               "tap BuyCharacter_WithAchievement\nframes 1\n"
                               "expect text StoreGoldText == \"100\"\n"
                               "quit\n");
    ASSERT_EQ(first.exitCode, 0) << Transcript(first);

    // Nothing is set this time, so the gold, the ownership and the equipped pair must come from
    // the folder. The menu is checked before the store is opened, so the pair has to be restored
    // at launch.
    const auto second = RunGame(Launch(data, {}),
                                "frames 1\n"
                                "expect state menuCharacter == Ruby\n"
                                "expect state menuWeapon == Cutlass\n"
                                "tap ItemStore\nframes 1\n"
                                "tap GoRightOnRack\nframes 6\n"
                                "expect text CharacterNameText == \"Ruby\"\n"
                                "expect text BuyButton_Goldtext == \"Active\"\n"
                                "tap ViewWeapons\nframes 1\n"
                                "tap GoRightOnRack\nframes 6\n"
                                "expect text CharacterNameText == \"Cutlass\"\n"
                                "expect text StoreGoldText == \"100\"\n"
                                "stored character1_Owned\n"
                                "stored weapon1_Owned\n");
    ASSERT_EQ(second.exitCode, 0) << Transcript(second);
    EXPECT_NE(LineWith(second, R"({"key":"character1_Owned","value":1,"saved":true})"), "") << Transcript(second);
    EXPECT_NE(LineWith(second, R"({"key":"weapon1_Owned","value":1,"saved":true})"), "") << Transcript(second);
}

TEST(StoreConsole, TheGoldRackSaysWhenNoVideoCameAndPaysFiftyForAWatchedOne) {
    struct Case {
        const char* name;
        const char* answer;  // the advert network's answer to the glue's first request
        // Joined directly to the expect line that follows, so it must end in a newline.
        const char* afterTheTap;
        // Kept as text because it goes into both the script and the JSON fragment.
        const char* goldAfter;
    };
    // Both rows start with 30 gold: without a video it stays 30, and a reward of 50 makes it 80.
    const Case cases[] = {
        {"no video came", "fail", "expect text NoVideoNotice == \"No video is ready. Try again soon.\"\n", "30"},
        {"a video watched to its reward", "fill",
         "ad reward\nframes 1\nad close\nframes 1\n"
         "expect text NoVideoNotice != \"No video is ready. Try again soon.\"\n",
         "80"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so gold paid in one cannot reach the next.
        e2e::TempDataDir data;
        // The advert request is answered before the store opens, so the outcome is settled by the
        // time of the tap. The notice is checked to be absent first, which ties its later
        // appearance to the tap.
        const auto run =
            RunGame(Launch(data, {"consentAsked=1", "gold=30"}),
                    std::string("frames 1\nad ") + row.answer + "\nframes 1\n" +
                        "tap ItemStore\nframes 1\n"
                        "tap ViewPurchaseables\nframes 1\n"
                        "expect text NoVideoNotice != \"No video is ready. Try again soon.\"\n"
                        "tap BuyCharacter_WithAchievement\nframes 2\n" +
                        row.afterTheTap + "expect text StoreGoldText == \"" + row.goldAfter + "\"\n" + "stored gold\n");
        ASSERT_EQ(run.exitCode, 0) << Transcript(run);
        // The comma closes the number, so 30 cannot match the start of 300.
        EXPECT_NE(LineWith(run, std::string(R"({"key":"gold","value":)") + row.goldAfter + ","), "") << Transcript(run);
    }
}

}  // namespace
