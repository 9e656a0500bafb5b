/*
 * Checks the wording of the menu's controls line: it names the attack and parry keys unless a
 * touch screen has been noted and no keyboard has. The component is alone in a small world, the
 * input is told what was seen, frames run, and the text is read back. The choice between the two
 * lines follows the input by itself, while newly bound keys appear when KeysChanged is called.
 */
#include "presentation/ControlsTagline.h"

#include <gtest/gtest.h>

#include "platform/engine/KeyBindings.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// The menu's tagline on its own, read after each frame.
struct Menu {
    // The order of the members matters: the text is made in the world and the tagline on the
    // text's object, in the order declared.
    engine::World world;
    engine::Text& line = world.CreateObject("Tagline").Add<engine::Text>("");
    game::ControlsTagline& tagline = line.gameObject().Add<game::ControlsTagline>();

    // Returns the live text, so a caller that keeps the reference sees later changes.
    const std::string& After(int frames) {
        for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
        return line.text;
    }
};

// A phone has no X or Z: until a keyboard is used, the line speaks of the buttons.
TEST(ControlsTagline, NamesTheKeysUnlessTheGameIsPlayedOnATouchScreenWithoutAKeyboard) {
    struct Case {
        bool touchScreen;
        bool keyboard;
        const char* line;
    };
    const Case cases[] = {
        {false, false, "X ATTACKS  -  Z PARRIES"},
        {false, true, "X ATTACKS  -  Z PARRIES"},
        {true, false, game::ControlsTagline::kTouchLine},
        {true, true, "X ATTACKS  -  Z PARRIES"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "touch screen " << each.touchScreen << ", keyboard " << each.keyboard);
        Menu menu;
        if (each.touchScreen) menu.world.input().NoteTouchScreen();
        if (each.keyboard) menu.world.input().NoteKeyboard();
        EXPECT_EQ(menu.After(1), each.line);
    }
}

TEST(ControlsTagline, ChangesAsAKeyboardTurnsUpAndNamesNewlyChosenKeys) {
    Menu menu;
    menu.world.input().NoteTouchScreen();
    EXPECT_EQ(menu.After(2), game::ControlsTagline::kTouchLine);
    menu.world.input().NoteKeyboard();
    EXPECT_EQ(menu.After(1), "X ATTACKS  -  Z PARRIES") << "a keyboard plugged into the tablet was used";

    menu.world.input().bindings.Slot(engine::BoundAction::Attack, false) = ' ';
    EXPECT_EQ(menu.After(1), "X ATTACKS  -  Z PARRIES") << "the line is written again only when told";
    menu.tagline.KeysChanged();
    // No frame runs in between: KeysChanged writes the line itself.
    EXPECT_EQ(menu.line.text, "SPACE ATTACKS  -  Z PARRIES");
}

}  // namespace
