#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

namespace {

// The main camera is kept between calls: after each change of the cameras or of what
// is switched on, the next call gives what it gives in a world seen for the first
// time: the first working camera named "Main Camera", else the first working one.
TEST(MainCamera, FollowsEveryChangeOfTheCameras) {
    engine::World world;
    auto& rig = world.CreateObject("Rig");
    auto& side = world.CreateObject("Side Camera", &rig);
    auto& sideView = side.Add<engine::Camera>();
    auto& box = world.CreateObject("Box");
    box.SetActive(false);
    engine::GameObject* main = nullptr;
    engine::Camera* mainView = nullptr;

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* expected;  // the camera's object, or nullptr
    };
    const Step steps[] = {
        {"only the side camera", [] {}, "Side Camera"},
        {"the main camera made",
         [&] {
             main = &world.CreateObject("Main Camera");
             mainView = &main->Add<engine::Camera>();
         },
         "Main Camera"},
        {"the main camera switched off", [&] { main->SetActive(false); }, "Side Camera"},
        {"the side camera's rig switched off", [&] { rig.SetActive(false); }, nullptr},
        {"the main camera switched on", [&] { main->SetActive(true); }, "Main Camera"},
        {"the main camera disabled", [&] { mainView->SetEnabled(false); }, nullptr},
        {"the rig switched on", [&] { rig.SetActive(true); }, "Side Camera"},
        {"the side camera disabled", [&] { sideView.SetEnabled(false); }, nullptr},
        {"the main camera enabled", [&] { mainView->SetEnabled(true); }, "Main Camera"},
        {"the main camera deleted",
         [&] {
             sideView.SetEnabled(true);
             world.Destroy(*main);
             world.Step(1.0 / 60.0);
         },
         "Side Camera"},
        {"the side camera moved under a switched-off box", [&] { side.SetParent(&box); }, nullptr},
        {"the side camera moved back under the rig", [&] { side.SetParent(&rig); }, "Side Camera"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const engine::Camera* camera = world.MainCamera();
        if (step.expected == nullptr) {
            EXPECT_EQ(camera, nullptr) << "gave " << camera->gameObject().name;
            continue;
        }
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->gameObject().name, step.expected);
    }
}

}  // namespace
