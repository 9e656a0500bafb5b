/*
 * Walks the pad focus over a small menu and presses what is lit. Menu builds the canvas and its
 * buttons, and Pad queues commands, runs one world step and returns the name of the focused
 * object, or an empty string for none. The focus lives in the world between calls, so the steps of
 * the test depend on the ones before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A menu of four buttons: PLAY above, STORE and TRIALS side by side, OPTIONS below,
// and a fifth hidden under a panel.
struct Menu {
    engine::World world{engine::ScreenSize{540, 960}};
    std::vector<std::string> pressed;
    engine::GameObject& canvas = world.CreateObject("Canvas");

    Menu() {
        canvas.Add<engine::Canvas>();
        AddButton("Play", {0.0f, 400.0f});
        AddButton("Store", {-250.0f, 100.0f});
        AddButton("Trials", {250.0f, 100.0f});
        AddButton("Options", {0.0f, -200.0f});
        AddButton("Covered", {0.0f, -600.0f});
        // The cover shares the last button's position, is twice its size each way and is added
        // after it, which puts it on top.
        auto& cover = world.CreateObject("Cover", &canvas);
        cover.localPosition = {0.0f, -600.0f};
        cover.Add<engine::Image>(engine::Color::Black()).size = {600.0f, 300.0f};
    }
    void AddButton(const char* name, engine::Vec2 position) {
        auto& object = world.CreateObject(name, &canvas);
        object.localPosition = position;
        // The callback keeps this menu's address and the bare name pointer, so the menu must stay
        // where it was built and names must outlive it, as string literals do.
        object.Add<engine::Button>([this, name] { pressed.emplace_back(name); }).size = {300.0f, 150.0f};
    }
    std::string Pad(std::vector<engine::PadCommand> commands) {
        // All queued commands are handled in the one step below, so two Ups climb two rows, from
        // Options to Play.
        for (const engine::PadCommand command : commands) world.input().QueuePad(command);
        world.Step(kStep);
        const engine::Selectable* focused = world.Focused();
        return focused != nullptr ? focused->gameObject().name : "";
    }
};

TEST(PadFocus, TheDirectionPadWalksTheButtonsOnShowAndTheFaceButtonPressesOne) {
    using engine::PadCommand;
    struct Step {
        const char* name;
        std::vector<PadCommand> commands;
        const char* focused;
    };
    // Each row starts from the focus the row before it left. Store and Trials are both 250 across
    // from Play; Store, added first, is the expected choice.
    const Step steps[] = {
        {"the first move lights the topmost button", {PadCommand::Down}, "Play"},
        {"down to the row below, the nearer across", {PadCommand::Down}, "Store"},
        {"right along the row", {PadCommand::Right}, "Trials"},
        {"nothing further right: it stays", {PadCommand::Right}, "Trials"},
        {"down again", {PadCommand::Down}, "Options"},
        {"a covered button is skipped", {PadCommand::Down}, "Options"},
        {"back up", {PadCommand::Up, PadCommand::Up}, "Play"},
    };
    Menu menu;
    EXPECT_EQ(menu.Pad({}), "") << "nothing is lit before the pad is used";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(menu.Pad(step.commands), step.focused);
    }
    EXPECT_TRUE(menu.pressed.empty()) << "moving presses nothing";
    menu.Pad({PadCommand::Press});
    EXPECT_EQ(menu.pressed, (std::vector<std::string>{"Play"}));

    // A lit button that goes away takes the light with it.
    menu.world.Find("Play")->SetActive(false);
    EXPECT_EQ(menu.Pad({}), "");
    // With nothing lit the press has no target, so the count stays at the one press made earlier.
    menu.Pad({PadCommand::Press});
    EXPECT_EQ(menu.pressed.size(), 1u);
}

}  // namespace
