// A finger reaches every control of the store, the crew grid, the wipe confirmation
// and the tutorial pages at its centre: nothing drawn over it takes the tap.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/Ui.h"
#include "support/FlowFixture.h"

namespace {

using flow::Game;

// The hit test gets the object's centre converted from canvas to window coordinates and must
// return that object's own Selectable. The view is computed once per call, so the screen has to be
// open already. A missing name makes ASSERT_NE leave this function only: the remaining names of
// the step go unchecked, but the caller carries on with its next step.
void ExpectReachable(const Game& game, const std::vector<const char*>& names) {
    const engine::CanvasView view = engine::CanvasViewFor(game.world);
    for (const char* name : names) {
        const engine::GameObject* object = game.world.Find(name);
        ASSERT_NE(object, nullptr) << name << " is not shown";
        const engine::Selectable* target = engine::FindTapTarget(game.world, view.ToWindow(object->Position()));
        EXPECT_EQ(target, object->Get<engine::Selectable>()) << name << " is covered";
    }
}

// Find is dereferenced without a check, so the name must exist in the current world. The extra
// frame lets the press take effect before the next lookup.
void Press(Game& game, const char* name) {
    ASSERT_TRUE(game.world.Press(*game.world.Find(name)->Get<engine::Selectable>())) << name;
    game.Frames(1);
}

TEST(StoreScreens, EveryControlTakesATapAtItsCentre) {
    struct Step {
        const char* name;
        std::function<void(Game&)> open;
        std::vector<const char*> controls;
    };
    const std::vector<const char*> store{"ViewCharacters", "ViewWeapons",   "ViewPurchaseables",
                                         "GoLeftOnRack",   "GoRightOnRack", "BuyCharacter_WithAchievement",
                                         "OpenCrew",       "BackToMenu"};
    const Step steps[] = {
        {"store", [](Game& game) { Press(game, "ItemStore"); }, store},
        {"store, gold rack", [](Game& game) { Press(game, "ViewPurchaseables"); }, store},
        {"crew grid", [](Game& game) { Press(game, "OpenCrew"); }, {"SelectChar_1(0)", "CloseCrew"}},
        {"tutorial pages",
         [](Game& game) {
             Press(game, "CloseCrew");
             Press(game, "BackToMenu");
             Press(game, "OpenTutorialScreen");
         },
         {"GoLeftOnRack", "GoRightOnRack", "BackToMenu"}},
        {"options",
         [](Game& game) {
             Press(game, "BackToMenu");
             Press(game, "OpenSettings");
         },
         {"OpenResetPurchases"}},
        {"wipe confirmation",
         [](Game& game) { Press(game, "OpenResetPurchases"); },
         {"ResetCharacterPurchases", "CloseResetPurchases"}},
    };
    // One game runs through the whole table, so the order of the rows matters: each open function
    // starts from the screen the row before it left. The tutorial row, for instance, must first
    // close the crew grid.
    Game game;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.open(game);
        ExpectReachable(game, step.controls);
    }
}

}  // namespace
