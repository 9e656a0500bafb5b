#pragma once

// The store screen as the main menu builds it, on its own: the game state, the
// store's scenery, racks and controls, in-memory saved progress that keeps a journal
// of its writes, and a fixed 60 Hz step. Tests press its controls by calling the
// operations, as the buttons do.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/StoreScreen.h"
#include "content/UiKit.h"
#include "platform/Services.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "state/GameManager.h"
#include "store/Store.h"

namespace storetest {

constexpr double kStep = 1.0 / 60.0;

// Saved progress that remembers every write, in order, as "key=value".
class JournalStore final : public platform::KeyValueStore {
public:
    std::optional<int> Find(std::string_view key) const override { return values_.Find(key); }
    void Write(std::string_view key, int value) override {
        values_.Write(key, value);
        journal.push_back(std::string(key) + "=" + std::to_string(value));
    }
    bool Saved(std::string_view key) const override { return values_.Saved(key); }
    void ForEach(const std::function<void(std::string_view key, int value)>& visit) const override {
        values_.ForEach(visit);
    }
    std::vector<std::string> journal;

private:
    platform::MemoryStore values_;
};

struct StoreBench {
    platform::ScopedServices services;
    JournalStore saved;
    engine::World world;
    content::StoreScreenParts parts;

    using Stored = std::vector<std::pair<std::string, int>>;

    explicit StoreBench(const Stored& stored = {}) {
        platform::ServiceSet set = platform::Services::Installed();
        set.store = &saved;
        platform::Services::Install(set);
        saved.Write("consentAsked", 1);
        for (const auto& [key, value] : stored) saved.Write(key, value);
        saved.journal.clear();
        world.RegisterScene(0, "Store", [this](engine::World& scene) {
            scene.CreateObject("GameManager").Add<game::GameManager>();
            engine::GameObject& canvas = content::MakeCanvas(scene, "Canvas");
            engine::GameObject& overlays = content::MakeCanvas(scene, "OverlayCanvas", 10);
            parts = content::BuildStoreScreen(scene, canvas, overlays);
        });
        world.LoadSceneNow(0);
        Frames(1);
    }
    ~StoreBench() {
        // Back to the services' own store before they are put away.
        platform::ServiceSet set = platform::Services::Installed();
        set.store = &services.store();
        platform::Services::Install(set);
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) world.Step(kStep);
    }
    // What the menu's STORE button does to the two parts.
    void Open() {
        parts.scenery->SetActive(true);
        parts.controls->SetActive(true);
    }
    void Close() {
        parts.scenery->SetActive(false);
        parts.controls->SetActive(false);
    }

    game::Store& Store() const { return *parts.store; }
    game::GameManager& State() const { return *game::GameManager::Instance; }
    engine::GameObject& Object(const char* name) const { return *parts.scenery->FindDescendant(name); }
    engine::GameObject& Control(const char* name) const { return *parts.controls->FindDescendant(name); }
    const std::string& TextOf(const char* name) const { return Control(name).Get<engine::Text>()->text; }
    const engine::ShapeRecipe* FaceLook() const { return Store().theButton->Get<engine::Button>()->recipe; }
    const engine::ShapeRecipe* BaseLook() const { return Store().theButtonBase->Get<engine::Image>()->recipe; }
    bool CoinShown() const { return Store().goldbuttonicon->activeSelf(); }
    bool GateOpen() const { return Store().jailGate->Get<engine::Animator>()->GetBool("GateOpen"); }
    engine::Color Tint(engine::GameObject& object) const { return object.Get<engine::Sprite>()->tint; }

    // Walks the rack on show to `position` with the right arrow and lets the slides end.
    void GoTo(int position) {
        for (int step = 0; step < position; ++step) Store().GoRightOnRack();
        Frames(6);
    }
};

}  // namespace storetest
