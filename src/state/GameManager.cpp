#include "state/GameManager.h"

#include <string>

#include "platform/Log.h"
#include "platform/MobileServices.h"
#include "platform/Services.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OwnAxisMove.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "state/Catalogue.h"
#include "state/StoredKeys.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

namespace {

// The game only ever stores numbers of existing items; anything else (an older or
// edited save) falls back to the starting item rather than indexing past a list.
// Only the manager that survives says so: a duplicate's values are thrown away.
int EquippedNumber(int stored, int count, const char* key, bool report) {
    if (stored >= 0 && stored < count) return stored;
    if (report)
        platform::Log::Line(std::string("Stored \"") + key + "\" is " + std::to_string(stored) +
                            ", which is not in the catalogue; using 0");
    return Catalogue::kStartingItem;
}

}  // namespace

void GameManager::OnCreate() {
    const bool duplicate = Instance != nullptr;
    LoadSavedProgress(!duplicate);
    TakeScreenShape();

    auto& store = platform::Services::Store();
    consentAsked = store.Read(StoredKeys::kConsentAsked);
    personalAds = store.Read(StoredKeys::kPersonalAds);
    if (consentAsked == 0 && consentPanel != nullptr) consentPanel->SetActive(true);

    if (!duplicate) {
        Instance = this;
        settings.ApplyTo(world());
        world().KeepAcrossLoads(gameObject());
    } else {
        // The main menu was loaded again: the survivor keeps its in-memory state.
        world().Destroy(gameObject());
    }

    auto& mobile = platform::Services::Mobile();
    if (!mobile.initialised()) mobile.Initialise();
}

void GameManager::LoadSavedProgress(bool reportOddValues) {
    const auto& store = platform::Services::Store();
    gold = store.Read(StoredKeys::kGold);
    active_Char_Num = EquippedNumber(store.Read(StoredKeys::kActiveCharacterNumber), Catalogue::kCharacterCount,
                                     StoredKeys::kActiveCharacterNumber, reportOddValues);
    active_Weap_Num = EquippedNumber(store.Read(StoredKeys::kActiveWeaponNumber), Catalogue::kWeaponCount,
                                     StoredKeys::kActiveWeaponNumber, reportOddValues);
    highScore = store.Read(StoredKeys::kHighScore);
    epic_highScore = store.Read(StoredKeys::kEpicHighScore);
    tutorialMarkersenabled = store.Read(StoredKeys::kTutorialMarkersOn, StoredKeys::kTutorialMarkersOnDefault);
    gamesPlayed = store.Read(StoredKeys::kGamesPlayed);
    totalsquidkilled = store.Read(StoredKeys::kTotalSquidKilled);
    totalskeletonkilled = store.Read(StoredKeys::kTotalSkeletonKilled);
    totalshieldkilled = store.Read(StoredKeys::kTotalShieldKilled);
    totalghoulkilled = store.Read(StoredKeys::kTotalGhoulKilled);
    settings.Load(store, reportOddValues);
}

void GameManager::TakeScreenShape() {
    const engine::ScreenSize screen = world().screen();
    screenHeight = static_cast<float>(screen.height);
    screenWidth = static_cast<float>(screen.width);
    const float ratio = screenHeight / screenWidth;
    aspect = ratio;
    speedModifier = 1.8f / ratio;
    baseMovementSpeed = speedModifier * 5.0f;
}

void GameManager::OnFrame() {
    // Only the survivor turns counters into tasks; a duplicate is gone at the end of
    // this frame anyway.
    if (Instance != this) return;
    CheckTasks();
}

void GameManager::CheckTasks() {
    // In catalogue order: Ruby, Rogue, Mimic, Mermaid, Deadbones, Poseidon. The
    // monkey's task is completed by the store when the banana is bought.
    // A flag written while its task holds is written again only once some stored
    // value has changed (the store's reset of the tasks, say): until then it still
    // holds the 1 it was given. A store that counts no changes is written every frame.
    auto& store = platform::Services::Store();
    const std::optional<std::uint64_t> changes = store.ChangeCount();
    if (&store != tasksStore_ || !changes || changes != tasksStoreChanges_) {
        tasksStore_ = &store;
        tasksWritten_ = 0;
    }
    static_assert(Catalogue::characters.size() <= 32, "one bit of tasksWritten_ per character");
    const std::uint32_t toWrite = Catalogue::TasksHolding(*this) & ~tasksWritten_;
    for (std::size_t index = 0; (toWrite >> index) != 0; ++index) {
        const std::uint32_t bit = std::uint32_t{1} << index;
        if ((toWrite & bit) == 0) continue;
        store.Write(Catalogue::characters[index].taskKey, 1);
        tasksWritten_ |= bit;
    }
    tasksStoreChanges_ = toWrite != 0 ? store.ChangeCount() : changes;
}

void GameManager::PlayerDead() { playerAlive = false; }

engine::Sequence GameManager::ButtonDrop(engine::GameObject* button, float drop) {
    constexpr engine::Vec2 kOwnVertical{0.0f, 1.0f};
    if (button == nullptr) co_return;
    MoveAlongOwnAxis(*button, kOwnVertical, -drop);
    co_await engine::WaitRealSeconds(0.1);
    MoveAlongOwnAxis(*button, kOwnVertical, drop);
}

void GameManager::OnDestroy() {
    // The survivor is never destroyed while the game runs; this only happens when the
    // world itself goes (shut-down, or the end of a test), and must not leave a
    // dangling reference behind.
    if (Instance == this) Instance = nullptr;
}

}  // namespace game
