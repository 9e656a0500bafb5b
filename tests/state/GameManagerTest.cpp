/*
 * Runs the game manager inside a small world with a menu scene and a game scene, stepped frame by
 * frame at 60 Hz. A test writes saved values to the store first and then loads the menu, because
 * the manager reads its progress when it is created. After that the test changes the manager's
 * fields through Instance and checks what later frames do to the store, the consent panel and the
 * number of managers alive. The button tests extend the same world with a button and a behaviour
 * that runs ButtonDrop as a sequence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameManager.h"
#include "state/StoredKeys.h"

namespace {

using game::GameManager;

// Tests count time in whole steps of this length: six of them make the tenth of a second a button
// press lasts, five make only 0.083 s.
constexpr double kStep = 1.0 / 60.0;
constexpr int kMenu = 0;
constexpr int kGame = 1;

// The main menu as far as the game manager cares: a switched-off consent panel and
// the manager wired to it; and a game scene to load in between.
struct MenuWorld {
    // Declared before the world, so it is built first and destroyed last: the objects in the world
    // can use the store for as long as they exist.
    platform::ScopedServices services{7};
    engine::World world;
    // Both pointers are set anew each time the menu scene is built. After a reload they refer to
    // the newest manager and panel, and that manager may be a duplicate that is gone a frame
    // later, so read it before stepping on.
    GameManager* lastBuilt = nullptr;
    engine::GameObject* lastPanel = nullptr;

    // The scene builder keeps this object's address, so a MenuWorld has to stay where it was
    // constructed. The tests make it as a local and never copy or move it.
    explicit MenuWorld(engine::ScreenSize screen = {}) : world(screen) {
        world.RegisterScene(kMenu, "Menu", [this](engine::World& scene) {
            auto& panel = scene.CreateObject("ConsentPanel");
            // The panel starts off, so finding it on later shows that the manager switched it on.
            panel.SetActive(false);
            auto& manager = scene.CreateObject("GameManager").Add<GameManager>();
            // The panel is wired only after Add has returned, so until this line the manager has
            // no panel to show.
            manager.consentPanel = &panel;
            lastBuilt = &manager;
            lastPanel = &panel;
        });
        world.RegisterScene(kGame, "Game", [](engine::World& scene) { scene.CreateObject("Field"); });
    }
    platform::KeyValueStore& store() { return services.store(); }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
    // Counts managers on active objects only. The visitor returns true even after a match so that
    // the walk reaches a second manager, which is what the duplicate test needs to see.
    int ManagersAlive() const {
        int count = 0;
        world.VisitActive([&count](engine::GameObject& object) {
            if (object.Get<GameManager>() != nullptr) ++count;
            return true;
        });
        return count;
    }
};

// The manager stands alone here, with no world and no scene load, so these values come from its
// construction and not from saved progress.
TEST(GameManager, StartsWithTheDocumentedValuesBeforeCreation) {
    const GameManager manager;
    EXPECT_EQ(manager.tutorialMarkersenabled, 1);
    EXPECT_TRUE(manager.playerAlive);
    EXPECT_EQ(manager.goldChance, 59);
    EXPECT_TRUE(manager.epic_run);
    EXPECT_FALSE(manager.newBestScore);
    EXPECT_FALSE(manager.gamePaused);
    EXPECT_EQ(manager.baseMovementSpeed, 0.0f);
    EXPECT_EQ(manager.speedModifier, 0.0f);
    EXPECT_EQ(manager.consentPanel, nullptr);
}

// The expected modifier is width / height * 1.8 and the base speed is five times that. For
// 1080x1920 this is 0.5625 * 1.8 = 1.0125, then 5.0625; for 1920x1080 it is 1.7778 * 1.8 = 3.2,
// then 16.
TEST(GameManager, ScreenShapeSetsSpeedModifierAndBaseSpeed) {
    struct Case {
        const char* name;
        engine::ScreenSize screen;
        float speedModifier;
        float baseMovementSpeed;
    };
    const Case cases[] = {
        {"portrait phone 1080x1920", {1080, 1920}, 1.0125f, 5.0625f},
        {"landscape 1920x1080", {1920, 1080}, 3.2f, 16.0f},
        {"square 1000x1000", {1000, 1000}, 1.8f, 9.0f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets its own world, so the manager works out its speeds again from that row's
        // screen.
        MenuWorld menu(row.screen);
        menu.world.LoadSceneNow(kMenu);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_FLOAT_EQ(GameManager::Instance->speedModifier, row.speedModifier);
        EXPECT_FLOAT_EQ(GameManager::Instance->baseMovementSpeed, row.baseMovementSpeed);
    }
}

// The scores, kill counters and equipped numbers all differ from one another, so a value read
// under a neighbour's key would fail the test. The writes have to come before the scene load.
TEST(GameManager, CreationReadsTheSavedProgress) {
    MenuWorld menu;
    auto& store = menu.store();
    store.Write("gold", 340);
    store.Write("active_character_number", 3);
    store.Write("active_weapon_number", 12);
    store.Write("highscore", 41);
    store.Write("epichighscore", 37);
    // An unsaved marker setting comes out as 1, so only a stored 0 can show that the key is really
    // read.
    store.Write("TutorialMarkers_ON", 0);
    store.Write("gamesplayed", 9);
    store.Write("totalsquidkilled", 4);
    store.Write("totalskeletonkilled", 5);
    store.Write("totalshieldkilled", 6);
    store.Write("totalghoulkilled", 8);
    store.Write("consentAsked", 1);
    store.Write("personalAds", 1);
    menu.world.LoadSceneNow(kMenu);

    const GameManager& manager = *GameManager::Instance;
    EXPECT_EQ(manager.gold, 340);
    EXPECT_EQ(manager.active_Char_Num, 3);
    EXPECT_EQ(manager.active_Weap_Num, 12);
    EXPECT_EQ(manager.highScore, 41);
    EXPECT_EQ(manager.epic_highScore, 37);
    EXPECT_EQ(manager.tutorialMarkersenabled, 0);
    EXPECT_EQ(manager.gamesPlayed, 9);
    EXPECT_EQ(manager.totalsquidkilled, 4);
    EXPECT_EQ(manager.totalskeletonkilled, 5);
    EXPECT_EQ(manager.totalshieldkilled, 6);
    EXPECT_EQ(manager.totalghoulkilled, 8);
    EXPECT_EQ(manager.consentAsked, 1);
    EXPECT_EQ(manager.personalAds, 1);
    EXPECT_FALSE(menu.lastPanel->activeSelf()) << "consent was already answered";
}

// With nothing saved, gold and the character number come out as 0, but the tutorial markers stay
// at 1: a missing key must not be taken for a saved 0.
TEST(GameManager, FreshInstallShowsTheConsentPanelAndKeepsMarkersOn) {
    MenuWorld menu;
    menu.world.LoadSceneNow(kMenu);
    const GameManager& manager = *GameManager::Instance;
    EXPECT_EQ(manager.tutorialMarkersenabled, 1);
    EXPECT_EQ(manager.gold, 0);
    EXPECT_EQ(manager.active_Char_Num, 0);
    EXPECT_TRUE(menu.lastPanel->activeSelf());
}

TEST(GameManager, TasksAreWrittenOnceTheirCounterReachesItsThreshold) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop set a different counter for each row.
        int GameManager::*counter;
        int threshold;
    };
    const Case cases[] = {
        {"rubyTaskComplete", &GameManager::gamesPlayed, 50},
        {"rogueTaskComplete", &GameManager::totalsquidkilled, 50},
        {"mimicTaskComplete", &GameManager::totalskeletonkilled, 500},
        {"mermaidTaskComplete", &GameManager::totalshieldkilled, 250},
        {"deadbonesTaskComplete", &GameManager::totalghoulkilled, 100},
        {"poseidonTaskComplete", &GameManager::highScore, 100},
    };
    // Lists one flag more than the table above: monkeyTaskComplete has no counter here, so every
    // row checks that it stays unwritten.
    const char* const allTasks[] = {"rubyTaskComplete",    "monkeyTaskComplete",  "rogueTaskComplete",
                                    "mimicTaskComplete",   "mermaidTaskComplete", "deadbonesTaskComplete",
                                    "poseidonTaskComplete"};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        // A fresh world and store for each row keeps a flag written by one row from being found by
        // the next.
        MenuWorld menu;
        menu.world.LoadSceneNow(kMenu);
        GameManager& manager = *GameManager::Instance;

        manager.*row.counter = row.threshold - 1;
        menu.Frames(3);
        // Expects no entry at all, not a stored 0: below the threshold the manager must leave the
        // key untouched. Three frames give a wrong write more than one chance to happen.
        EXPECT_EQ(menu.store().Find(row.key), std::nullopt) << "one short of " << row.threshold;

        manager.*row.counter = row.threshold;
        menu.Frames(1);
        EXPECT_EQ(menu.store().Find(row.key), std::optional<int>(1)) << "at " << row.threshold;

        // Each task is tested on its own: no other flag follows along.
        for (const char* other : allTasks) {
            // Compares the text through std::string; comparing two const char pointers would
            // compare addresses.
            if (std::string(other) == row.key) continue;
            EXPECT_EQ(menu.store().Find(other), std::nullopt) << other;
        }

        // The manager never clears a flag, even when the counter drops again (a store
        // reset writes the flags to 0 itself).
        manager.*row.counter = 0;
        menu.Frames(1);
        EXPECT_EQ(menu.store().Find(row.key), std::optional<int>(1));
    }
}

// The high score in memory is still 100 after the flag is set to 0, so the next frame writes 1
// again. A manager that only remembered having written the flag once would leave the 0 in place.
TEST(GameManager, TaskFlagIsWrittenAgainInTheFrameAfterAReset) {
    MenuWorld menu;
    menu.world.LoadSceneNow(kMenu);
    GameManager::Instance->highScore = 100;
    menu.Frames(1);
    menu.store().Write("poseidonTaskComplete", 0);  // what the store reset does
    menu.Frames(1);
    EXPECT_EQ(menu.store().Read("poseidonTaskComplete"), 1);
}

TEST(GameManager, DuplicateFromAReloadedMenuIsGoneAfterOneFrameAndTheSurvivorKeepsItsValues) {
    MenuWorld menu;
    menu.world.LoadSceneNow(kMenu);
    GameManager* survivor = GameManager::Instance;
    ASSERT_NE(survivor, nullptr);
    menu.Frames(1);

    // In-memory changes that were never stored, and one that was.
    survivor->score = 17;
    survivor->basic_Killed = 6;
    survivor->gold = 75;
    menu.store().Write("gold", 75);
    // Stored but not set on the survivor. A manager that reads the store now gets 3, one that
    // keeps its old value still has 0, and the checks below tell the two apart by this.
    menu.store().Write("highscore", 3);

    // LoadScene only asks for the change, which happens during the next step, unlike LoadSceneNow.
    // That is why a frame follows before anything is checked.
    menu.world.LoadScene(kGame);
    menu.Frames(1);
    // The manager was created in the menu scene and has to outlive it: the same object is still
    // the Instance once the game scene has replaced the menu.
    EXPECT_EQ(GameManager::Instance, survivor);
    EXPECT_EQ(menu.ManagersAlive(), 1);

    menu.world.LoadScene(kMenu);
    menu.Frames(1);  // the menu is rebuilt at the end of this frame: the duplicate is created
    // Taken from the scene builder because Instance still refers to the survivor. The pointer is
    // used only before the next step, which removes the duplicate.
    GameManager* duplicate = menu.lastBuilt;
    ASSERT_NE(duplicate, survivor);
    EXPECT_EQ(duplicate->gold, 75) << "the duplicate still read the store";
    EXPECT_EQ(duplicate->highScore, 3);
    EXPECT_EQ(menu.ManagersAlive(), 2);
    EXPECT_TRUE(menu.lastPanel->activeSelf()) << "consent not answered: the new menu's panel is shown";

    menu.Frames(1);
    EXPECT_EQ(menu.ManagersAlive(), 1);
    EXPECT_EQ(GameManager::Instance, survivor);
    EXPECT_EQ(survivor->score, 17);
    EXPECT_EQ(survivor->basic_Killed, 6);
    EXPECT_EQ(survivor->gold, 75);
    EXPECT_EQ(survivor->highScore, 0) << "the survivor does not reload";
    // Two managers have been created by now, yet the services were initialised only for the first.
    EXPECT_EQ(menu.services.mobile().initialiseCount(), 1);
}

TEST(GameManager, MobileServicesAreInitialisedOncePerProcess) {
    MenuWorld menu;
    // The manager has to notice that this was already done; if it initialised regardless, the
    // count would be 2.
    menu.services.mobile().Initialise();  // say an earlier start-up already did it
    menu.world.LoadSceneNow(kMenu);
    EXPECT_EQ(menu.services.mobile().initialiseCount(), 1);
}

// Valid numbers run from 0 to 7 for characters and from 0 to 18 for weapons. Anything outside is
// read as 0 and logged once for each bad number, so 8 and 19 together give two lines while -1 with
// weapon 5 gives one.
TEST(GameManager, EquippedNumberOutsideTheCatalogueIsReadAsTheStartingItem) {
    struct Case {
        const char* name;
        int storedCharacter;
        int storedWeapon;
        int character;
        int weapon;
        int logLines;
    };
    const Case cases[] = {
        {"last items of both lists", 7, 18, 7, 18, 0},
        {"one past each list", 8, 19, 0, 0, 2},
        {"negative character", -1, 5, 0, 5, 1},
        {"huge weapon", 2, 1000000, 2, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Starts before the world is built so that lines logged during the scene load are caught
        // too.
        platform::Log::Capture log;
        MenuWorld menu;
        menu.store().Write("active_character_number", row.storedCharacter);
        menu.store().Write("active_weapon_number", row.storedWeapon);
        menu.world.LoadSceneNow(kMenu);
        menu.Frames(2);
        // A reloaded menu's duplicate reads the same odd value but says nothing more.
        menu.world.LoadScene(kMenu);
        // The first frame rebuilds the menu and creates the duplicate, the second removes it; the
        // third leaves room for a late message to show up.
        menu.Frames(3);

        EXPECT_EQ(GameManager::Instance->active_Char_Num, row.character);
        EXPECT_EQ(GameManager::Instance->active_Weap_Num, row.weapon);
        // Counts lines, not keys: a line naming both keys would count once, so the row with two
        // bad numbers needs a separate line for each.
        int mentions = 0;
        for (const std::string& line : log.Lines()) {
            if (line.find("active_character_number") != std::string::npos ||
                line.find("active_weapon_number") != std::string::npos) {
                ++mentions;
            }
        }
        EXPECT_EQ(mentions, row.logLines);
        // The save itself is left as it was.
        EXPECT_EQ(menu.store().Read("active_character_number"), row.storedCharacter);
    }
}

TEST(GameManager, PlayerDeadMarksThePlayerDead) {
    MenuWorld menu;
    menu.world.LoadSceneNow(kMenu);
    GameManager::Instance->PlayerDead();
    EXPECT_FALSE(GameManager::Instance->playerAlive);
    // A second call must leave the player dead and not toggle the flag back.
    GameManager::Instance->PlayerDead();
    EXPECT_FALSE(GameManager::Instance->playerAlive);
}

// --- the button press movement ------------------------------------------------------

// Stands in for a behaviour that owns a button's press: it starts the drop under
// its own object.
class Presser final : public engine::Behaviour {
public:
    void Press(engine::GameObject& button, float drop) {
        // The sequence belongs to this behaviour, not to the manager, so the tests ask the presser
        // whether "ButtonDrop" is still running.
        StartSequence("ButtonDrop", GameManager::Instance->ButtonDrop(&button, drop));
    }
};

struct ButtonWorld : MenuWorld {
    engine::GameObject* button = nullptr;
    Presser* presser = nullptr;

    ButtonWorld() {
        world.LoadSceneNow(kMenu);
        button = &world.CreateObject("AttackButton");
        // A place away from the origin, so that a button sent back to (0, 0) instead of to its own
        // position would be noticed.
        button->localPosition = {1.0f, -3.0f};
        presser = &world.CreateObject("PlayerController").Add<Presser>();
        Frames(1);
    }
};

// The wait runs on real time, so the press ends after the same six frames at time scale 0 as at 1.
// The drop follows the button's own axis: turned by 90 degrees, a local (0, -0.2) becomes (0.2,
// 0).
TEST(GameManager, ButtonDropGoesDownAndComesBackAfterATenthOfARealSecond) {
    struct Case {
        const char* name;
        double timeScale;
        float drop;
        float rotation;
        engine::Vec2 down;  // where the button is while pressed, relative to its place
    };
    const Case cases[] = {
        {"attack button, game stopped", 0.0, 0.15f, 0.0f, {0.0f, -0.15f}},
        {"attack button, game running", 1.0, 0.15f, 0.0f, {0.0f, -0.15f}},
        {"pay-to-continue button, game stopped", 0.0, 0.06f, 0.0f, {0.0f, -0.06f}},
        {"button turned a quarter left drops along its own axis", 0.0, 0.2f, 90.0f, {0.2f, 0.0f}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ButtonWorld scene;
        scene.button->localRotation = row.rotation;
        // A copy taken before the press, since the press changes localPosition at once.
        const engine::Vec2 place = scene.button->localPosition;
        scene.world.SetTimeScale(row.timeScale);

        scene.presser->Press(*scene.button, row.drop);
        // No frame has passed yet: the button is already down when Press returns.
        EXPECT_NEAR(scene.button->localPosition.x, place.x + row.down.x, 1e-6f);
        EXPECT_NEAR(scene.button->localPosition.y, place.y + row.down.y, 1e-6f);

        scene.Frames(5);  // 0.083 s
        EXPECT_NEAR(scene.button->localPosition.x, place.x + row.down.x, 1e-6f);
        EXPECT_NEAR(scene.button->localPosition.y, place.y + row.down.y, 1e-6f);
        EXPECT_TRUE(scene.presser->IsSequenceRunning("ButtonDrop"));

        scene.Frames(1);  // 0.1 s
        EXPECT_NEAR(scene.button->localPosition.x, place.x, 1e-6f);
        EXPECT_NEAR(scene.button->localPosition.y, place.y, 1e-6f);
        EXPECT_FALSE(scene.presser->IsSequenceRunning("ButtonDrop"));
    }
}

// Each press has to take back just its own drop. From -3 the button goes to -3.15, then to -3.3,
// back to -3.15 when the first press ends and to -3 after the second. Restoring a remembered
// position instead would leave it at -3.15, where the second press found it.
TEST(GameManager, OverlappingButtonDropsAddUpAndReturnTheButtonToItsPlace) {
    ButtonWorld scene;
    scene.world.SetTimeScale(0.0);
    const float place = scene.button->localPosition.y;

    scene.presser->Press(*scene.button, 0.15f);
    scene.Frames(3);  // 0.05 s later the second press comes
    scene.presser->Press(*scene.button, 0.15f);
    EXPECT_NEAR(scene.button->localPosition.y, place - 0.3f, 1e-6f);

    scene.Frames(3);  // the first press is over
    EXPECT_NEAR(scene.button->localPosition.y, place - 0.15f, 1e-6f);
    scene.Frames(3);  // and the second
    EXPECT_NEAR(scene.button->localPosition.y, place, 1e-6f);
    EXPECT_FALSE(scene.presser->IsSequenceRunning("ButtonDrop"));
}

}  // namespace
