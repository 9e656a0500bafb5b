/*
 * Checks which control a tap reaches, which control counts as the way back, and how presses behave
 * while a scene is changing. Most tests build a small canvas in Screen, queue taps in window
 * pixels, step the world once and compare the names that the button callbacks recorded. The
 * way-back test asks the world directly without tapping. The scene test builds its own world with
 * three registered scenes and queues several taps for a single frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

// A 540 × 960 window: half the reference resolution, so a reference pixel is half a
// window pixel and the canvas centre is at (270, 480).
struct Screen {
    // The other members depend on the world, so it is declared first; the canvas is created from
    // it.
    engine::World world{engine::ScreenSize{540, 960}};
    std::vector<std::string> pressed;
    engine::GameObject& canvas = world.CreateObject("Canvas");

    Screen() { canvas.Add<engine::Canvas>(); }

    // Positions are reference pixels from the canvas centre, so {} puts a button in the middle.
    // Without a parent it goes on the screen's own canvas. The callback keeps the name pointer and
    // the address of this Screen, so names must be literals or live as long, and the Screen must
    // not be moved.
    engine::Button& AddButton(const char* name, engine::Vec2 position, engine::GameObject* parent = nullptr) {
        auto& object = world.CreateObject(name, parent != nullptr ? parent : &canvas);
        object.localPosition = position;
        auto& button = object.Add<engine::Button>([this, name] { pressed.emplace_back(name); });
        // In this window 400 by 200 reference pixels cover 200 by 100 window pixels.
        button.size = {400.0f, 200.0f};
        return button;
    }
    // A panel has no callback, so a tap it takes leaves no trace in the pressed list.
    engine::Image& AddPanel(const char* name, engine::Vec2 size) {
        auto& object = world.CreateObject(name, &canvas);
        auto& image = object.Add<engine::Image>(engine::Color::Black());
        image.size = size;
        return image;
    }
    // The tap is only queued here; the step that follows delivers it, so the result can be checked
    // as soon as this returns.
    void TapAt(float x, float y) {
        world.input().QueueTapAt({x, y});
        world.Step(kStep);
    }
};

TEST(UiTap, ReachesTheTopmostControlThatAFingerCouldPress) {
    struct Case {
        const char* name;
        void (*arrange)(Screen&);
        std::vector<std::string> expected;
    };
    // The order of creation matters in these cases: siblings made later are drawn above earlier
    // ones. An empty expected list means that no callback ran.
    const Case cases[] = {
        {"a lone button", [](Screen& s) { s.AddButton("Lone", {}); }, {"Lone"}},
        {"the later of two overlapping buttons",
         [](Screen& s) {
             s.AddButton("Below", {});
             // Shifted by 50, the button still covers the centre, so both are under the finger and
             // only the drawing order decides.
             s.AddButton("Above", {50.0f, 0.0f});
         },
         {"Above"}},
        {"a panel over the button takes the tap",
         [](Screen& s) {
             s.AddButton("Hidden", {});
             // 1080 by 1920 is the whole reference layout, so the panel covers the button
             // completely.
             s.AddPanel("Shade", {1080.0f, 1920.0f});
         },
         {}},
        {"a panel that lets taps through",
         [](Screen& s) {
             s.AddButton("Through", {});
             s.AddPanel("Glass", {1080.0f, 1920.0f}).blocksTaps = false;
         },
         {"Through"}},
        {"the button's own picture and label do not hide it",
         [](Screen& s) {
             auto& button = s.AddButton("Dressed", {});
             auto& icon = s.world.CreateObject("Icon", &button.gameObject());
             icon.Add<engine::Image>().size = {100.0f, 100.0f};
             auto& label = s.world.CreateObject("Label", &button.gameObject());
             // The label is as large as the button and lies above it, so the tap meets the label
             // first and must still count for its parent.
             label.Add<engine::Text>("GO").size = {400.0f, 200.0f};
         },
         {"Dressed"}},
        {"a greyed-out button on top takes the tap and does nothing",
         [](Screen& s) {
             s.AddButton("Below", {});
             // A greyed button still takes up its place: the tap stops there and does not fall
             // through to "Below".
             s.AddButton("Greyed", {}).interactable = false;
         },
         {}},
        {"a switched-off button is not there",
         [](Screen& s) {
             s.AddButton("Below", {});
             // Here the whole object is off, so unlike a greyed button it does not stop the tap.
             s.AddButton("Gone", {}).gameObject().SetActive(false);
         },
         {"Below"}},
        {"a button whose behaviour is disabled refuses",
         [](Screen& s) { s.AddButton("Disabled", {}).SetEnabled(false); },
         {}},
        {"a tap beside the button misses",
         [](Screen& s) {
             // Centred at 400 and 400 wide, the button spans 200 to 600, which leaves the centre
             // free.
             s.AddButton("Aside", {400.0f, 0.0f});
         },
         {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new screen for each case, so neither controls nor recorded presses carry over.
        Screen screen;
        testCase.arrange(screen);
        screen.TapAt(270.0f, 480.0f);  // the centre of the window
        EXPECT_EQ(screen.pressed, testCase.expected);
    }
}

TEST(UiTap, WindowPixelsMapToTheReferenceLayout) {
    Screen screen;
    screen.AddButton("BottomLeft", {-340.0f, -860.0f});  // reference pixels from the centre
    // (-340, -860) reference is (-170, -430) window pixels from the centre, y down.
    screen.TapAt(270.0f - 170.0f, 480.0f + 430.0f);
    screen.TapAt(270.0f - 170.0f, 480.0f - 430.0f);  // mirrored to the top: nothing there
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"BottomLeft"}));
}

TEST(UiTap, AHigherCanvasIsOnTop) {
    Screen screen;
    screen.AddButton("Low", {});
    auto& overlay = screen.world.CreateObject("Overlay");
    overlay.Add<engine::Canvas>().sortOrder = 1;
    // Both buttons have the same place and size and differ in their canvas, so the tap shows which
    // canvas is on top.
    screen.AddButton("High", {}, &overlay);
    screen.TapAt(270.0f, 480.0f);
    EXPECT_EQ(screen.pressed, (std::vector<std::string>{"High"}));
}

TEST(UiTap, ToggleFlipsAndReportsItsValue) {
    Screen screen;
    auto& object = screen.world.CreateObject("Mute", &screen.canvas);
    auto& toggle = object.Add<engine::Toggle>();
    std::vector<bool> reported;
    toggle.onValueChanged = [&reported](bool on) { reported.push_back(on); };
    // The first report is false, so a new toggle starts switched on; the second tap turns it on
    // again.
    screen.TapAt(270.0f, 480.0f);
    screen.TapAt(270.0f, 480.0f);
    // Changes the value without calling the callback, so the list stays at two entries although
    // the toggle is now off.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle.isOn());
}

TEST(UiTap, TheWayBackIsTheTopmostMarkedControlAFingerCouldPress) {
    struct Case {
        const char* name;
        void (*arrange)(Screen&);
        const char* expected;  // nullptr: no way back
    };
    const Case cases[] = {
        {"no control is marked", [](Screen& s) { s.AddButton("Plain", {}); }, nullptr},
        {"the marked one, wherever it is",
         [](Screen& s) {
             s.AddButton("Plain", {});
             // Far from the centre on purpose: the way back is found by its mark, not by where a
             // finger is.
             s.AddButton("Back", {0.0f, -700.0f}).goesBack = true;
         },
         "Back"},
        {"of two, the one drawn last",
         [](Screen& s) {
             s.AddButton("Lower", {0.0f, -700.0f}).goesBack = true;
             // Being created later decides this case, not being higher up on the screen.
             s.AddButton("Upper", {0.0f, 700.0f}).goesBack = true;
         },
         "Upper"},
        {"a question over the screen: its own, not the screen's",
         [](Screen& s) {
             s.AddButton("ScreenBack", {0.0f, -700.0f}).goesBack = true;
             s.AddPanel("Shade", {1080.0f, 1920.0f});
             // Created after the shade and so above it, while the screen's own back button lies
             // underneath and is out of reach.
             s.AddButton("QuestionNo", {}).goesBack = true;
         },
         "QuestionNo"},
        {"covered by a panel",
         [](Screen& s) {
             s.AddButton("Hidden", {}).goesBack = true;
             s.AddPanel("Shade", {1080.0f, 1920.0f});
         },
         nullptr},
        {"greyed out",
         [](Screen& s) {
             engine::Button& greyed = s.AddButton("Greyed", {});
             greyed.goesBack = true;
             greyed.interactable = false;
         },
         nullptr},
        {"switched off",
         [](Screen& s) {
             engine::Button& off = s.AddButton("Off", {});
             off.goesBack = true;
             off.gameObject().SetActive(false);
         },
         nullptr},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Screen screen;
        testCase.arrange(screen);
        const engine::Selectable* back = engine::WayBack(screen.world);
        if (testCase.expected == nullptr) {
            // The message after << is evaluated only when the check fails, which means back is not
            // null, so a passing case does not dereference a null pointer.
            EXPECT_EQ(back, nullptr) << back->gameObject().name;
        } else {
            // ASSERT leaves the test at once, so the next line cannot run with a null pointer; the
            // remaining cases are then skipped too.
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->gameObject().name, testCase.expected);
        }
    }
}

// Scene 0 holds buttons that change the scene; 1 and 2 are empty. One scene change at
// a time: the first tap of a frame that asks for one wins, and nothing can be pressed
// until its scene is built.
TEST(UiTap, OneSceneChangeAtATimeAndNoPressWhileItIsUnderWay) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // in one frame, in this order
        int scene;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {"two background loads: the first", {"LoadOne", "LoadTwo"}, 1, {"LoadOne"}},
        {"a background load, then an immediate one", {"LoadOne", "GoToTwo"}, 1, {"LoadOne"}},
        {"an immediate load, then a background one", {"GoToTwo", "LoadOne"}, 2, {"GoToTwo"}},
        {"a load, then another control", {"LoadOne", "Other"}, 1, {"LoadOne"}},
        {"another control, then a load", {"Other", "LoadOne"}, 1, {"Other", "LoadOne"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Declared before the world because the scene builder and its buttons hold a reference to
        // it, so it has to outlive them.
        std::vector<std::string> pressed;
        engine::World world{engine::ScreenSize{540, 960}};
        world.RegisterScene(0, "Menu", [&pressed](engine::World& scene) {
            auto& canvas = scene.CreateObject("Canvas");
            canvas.Add<engine::Canvas>();
            const auto add = [&](const char* name, float y, std::function<void()> change) {
                auto& object = scene.CreateObject(name, &canvas);
                object.localPosition = {0.0f, y};
                // Name and change are copied into the callback because the parameters of add are
                // gone by the time a tap arrives.
                auto& button = object.Add<engine::Button>([&pressed, name, change] {
                    pressed.emplace_back(name);
                    // "Other" passes nullptr, which gives an empty std::function, and calling that
                    // would throw.
                    if (change) change();
                });
                button.size = {400.0f, 200.0f};
            };
            // The buttons are 200 high and stand 300 apart, so they do not overlap and each tap
            // has one possible target.
            add("LoadOne", 600.0f, [&scene] { scene.LoadSceneAsync(1); });
            add("LoadTwo", 300.0f, [&scene] { scene.LoadSceneAsync(2); });
            add("GoToTwo", 0.0f, [&scene] { scene.LoadScene(2); });
            add("Other", -300.0f, nullptr);
        });
        world.RegisterScene(1, "One", [](engine::World& scene) { scene.CreateObject("SceneOne"); });
        world.RegisterScene(2, "Two", [](engine::World& scene) { scene.CreateObject("SceneTwo"); });
        // Builds the menu right away, so the buttons can be found by name before a frame has run.
        world.LoadSceneNow(0);
        for (const std::string& name : testCase.taps) {
            world.input().QueueTapOn(*world.Find(name)->Get<engine::Button>());
        }
        // All queued taps are handled in this one step, in order. With "Other" before "LoadOne"
        // both are pressed; the other way round, the load already blocks "Other".
        world.Step(kStep);
        EXPECT_EQ(pressed, testCase.pressed);
        // Waits for the new scene, ten frames at most, so a load that does not finish fails the
        // test instead of hanging it. The condition also guarantees that "Other" still exists when
        // it is looked up. If the scene changed in the first step, the body is skipped.
        for (int frame = 0; frame < 10 && world.activeSceneIndex() == 0; ++frame) {
            EXPECT_TRUE(world.SceneChanging());
            EXPECT_FALSE(world.Press(*world.Find("Other")->Get<engine::Button>())) << "frame " << frame;
            world.Step(kStep);
        }
        EXPECT_EQ(world.activeSceneIndex(), testCase.scene);
        EXPECT_FALSE(world.SceneChanging());
        // Compared again after the change, to show that neither the refused presses nor the
        // dropped taps ran a callback late.
        EXPECT_EQ(pressed, testCase.pressed);
    }
}

}  // namespace
