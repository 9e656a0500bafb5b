#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/console/JsonWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "player/CombatContact.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"

namespace app {

namespace {
// The slowest reaction, at skill 0: a third of a second.
constexpr int kSlowestReactionFrames = 20;
// At skill 0: how often a key is the wrong one, and how likely a swing at nothing is
// in any frame with no enemy in reach (about once in eight seconds). Both fall off
// with the square of the clumsiness, so a good player rarely slips.
constexpr double kClumsyWrongKey = 0.25;
constexpr double kClumsySwingAtNothing = 0.002;

int TagIndex(std::string_view tag) {
    for (std::size_t index = 0; index < AutoPlayer::kTags.size(); ++index) {
        if (AutoPlayer::kTags[index] == tag) return static_cast<int>(index);
    }
    return -1;
}

game::PlayerController* Controller(engine::World& world) {
    engine::GameObject* object = world.Find("PlayerController");
    return object != nullptr ? object->Get<game::PlayerController>() : nullptr;
}
}  // namespace

AutoPlayer::AutoPlayer(double skill, std::uint64_t seed)
    : skill_(std::clamp(skill, kClumsy, kPerfect)), random_(seed ^ 0xB07B07B07ull) {
    present_.reserve(32);
    previous_.reserve(32);
}

bool AutoPlayer::Chance(double probability) {
    if (probability <= 0.0) return false;
    constexpr int kSteps = 1000000;
    return random_.Range(0, kSteps) < static_cast<int>(probability * kSteps);
}

void AutoPlayer::CountArrivals(engine::World& world) {
    std::swap(present_, previous_);
    present_.clear();
    world.VisitActive([this](engine::GameObject& object) {
        const int kind = TagIndex(object.tag);
        if (kind < 0) return true;
        present_.push_back(&object);
        if (std::find(previous_.begin(), previous_.end(), &object) == previous_.end()) ++seen_[kind];
        return true;
    });
}

AutoPlayer::Action AutoPlayer::Answer(engine::GameObject& enemy) const {
    game::Staggerable* staggerable = enemy.Get<game::Staggerable>();
    const bool staggered = staggerable != nullptr && staggerable->StaggerFlag();
    const std::string_view tag = enemy.tag;
    if (tag == "Enemy" || tag == "FleshDemon") return Action::Attack;
    if (tag == "Projectile1" || tag == "Shark") return Action::Parry;
    if (tag == "Projectile2") return staggered ? Action::Parry : Action::Attack;
    if (tag == "ShieldEnemy") return staggered ? Action::Attack : Action::Parry;
    return Action::None;
}

void AutoPlayer::BeforeFrame(engine::World& world) {
    ++frames_;
    CountArrivals(world);
    game::PlayerController* controller = Controller(world);
    if (controller == nullptr || controller->playerCharacter == nullptr) return;
    if (controller->health <= 0) {
        ++deadFrames_;
        return;
    }
    deadFrames_ = 0;

    // What the player's ray would meet now; a body already dying is no target.
    const std::optional<engine::RayHit> hit =
        world.RayCast(controller->playerCharacter->Position(), {1.0f, 0.0f}, game::PlayerController::kReach);
    engine::GameObject* enemy = hit && TagIndex(hit->object->tag) >= 0 ? hit->object : nullptr;
    if (enemy != nullptr) {
        if (const auto* slayable = enemy->Get<game::Slayable>(); slayable != nullptr && slayable->Dying()) {
            enemy = nullptr;
        }
    }

    if (enemy != target_) {
        target_ = enemy;
        const int slowest = static_cast<int>(std::lround((1.0 - skill_) * kSlowestReactionFrames));
        reactionLeft_ = slowest > 0 ? random_.Range(0, slowest + 1) : 0;
    }
    if (!controller->CanAct()) return;

    Action action = Action::None;
    if (enemy == nullptr) {
        if (Chance(Clumsiness() * kClumsySwingAtNothing)) action = Chance(0.5) ? Action::Attack : Action::Parry;
    } else if (reactionLeft_ > 0) {
        --reactionLeft_;
    } else {
        action = Answer(*enemy);
        if (action != Action::None && Chance(Clumsiness() * kClumsyWrongKey)) {
            action = action == Action::Attack ? Action::Parry : Action::Attack;
        }
    }
    if (action == Action::None) return;
    world.input().QueueKeyDown(action == Action::Attack ? engine::Key::X : engine::Key::Z);
    ++keysPressed_;
}

void AutoPlayer::WriteSummary(const engine::World& world, console::JsonWriter& json) const {
    json.Field("skill", skill_).Field("frames", frames_).Field("keys", keysPressed_);
    if (const auto* spawner = world.FindObjectOfType<game::Spawner>()) json.Field("time", spawner->time);
    if (const auto* controller = world.FindObjectOfType<game::PlayerController>()) {
        json.Field("health", controller->health);
    }
    const game::GameManager* state = game::GameManager::Instance;
    if (state != nullptr) {
        json.Field("score", state->score).Field("highScore", state->highScore).Field("gold", state->gold);
    }
    json.Key("seen").BeginObject();
    for (std::size_t index = 0; index < kTags.size(); ++index) json.Field(kTags[index], seen_[index]);
    json.EndObject();
    if (state != nullptr) {
        const int killed[] = {state->basic_Killed, state->projectile_1_Killed, state->projectile_2_Killed,
                              state->shield_Killed, state->meat_Killed,         state->shark_Killed};
        json.Key("killed").BeginObject();
        for (std::size_t index = 0; index < kTags.size(); ++index) json.Field(kTags[index], killed[index]);
        json.EndObject();
    }
}

}  // namespace app
