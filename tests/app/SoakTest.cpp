/*
 * Plays whole games with the automatic player and checks the state of the world after each frame.
 * For each skill the parameterised test builds fresh services, a world and a player from one seed,
 * enters the game scene, and then alternates the player's input with a world step until death or
 * the frame limit. After each step BrokenInvariant compares the game state, the pools and the
 * running sequences with each other and returns the first mismatch as text. The text becomes the
 * failure message, with the skill, seed and frame needed to play the same run again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "combat/EnemyKinds.h"
#include "platform/Services.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "spawning/ObjectPooler.h"
#include "state/GameManager.h"
#include "support/EnterGameScene.h"

// Seeded runs of the built-in player at every skill, with what must always hold
// checked after every frame. CI plays a few per skill; `tools/soak N` plays N in
// all (PARRY_SOAK_RUNS), under the sanitizers.

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrameLimit = 12000;  // 200 s of play: the best bots outlive the clock
constexpr int kRunsPerSkillInCi = 3;

struct Skill {
    const char* name;
    double skill;
};

// GoogleTest finds this overload by the argument's type and prints the skill's name instead of the
// bytes of the struct.
void PrintTo(const Skill& skill, std::ostream* out) { *out << skill.name; }

const Skill kSkills[] = {{"Perfect", 1.0}, {"Good", 0.75}, {"Fair", 0.5}, {"Poor", 0.25}, {"Clumsy", 0.0}};

int RunsPerSkill() {
    const char* asked = std::getenv("PARRY_SOAK_RUNS");
    if (asked == nullptr) return kRunsPerSkillInCi;
    const int runs = std::atoi(asked);
    const int skills = static_cast<int>(std::size(kSkills));
    // The division rounds up, so at least the number asked for is played: 12 runs over 5 skills
    // give (12 + 4) / 5 = 3 each, 15 in all. Text that is not a number reads as 0 and falls back
    // to the default, as a negative number does.
    return runs <= 0 ? kRunsPerSkillInCi : (runs + skills - 1) / skills;
}

// Walks the object and its children at every depth without asking whether they are active, so a
// behaviour on a switched-off object still counts as alive.
void CollectBehaviours(engine::GameObject& object, std::set<const engine::Behaviour*>& out) {
    for (const auto& component : object.components()) {
        if (auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.get())) out.insert(behaviour);
    }
    for (std::size_t index = 0; index < object.ChildCount(); ++index) CollectBehaviours(object.Child(index), out);
}

// What must hold after every frame; empty when it does, else what broke.
std::string BrokenInvariant(engine::World& world) {
    const game::GameManager& state = *game::GameManager::Instance;
    const auto* controller = world.FindObjectOfType<game::PlayerController>();
    if (controller == nullptr) return "no player controller";
    if (controller->health < 0 || controller->health > 2) return "health " + std::to_string(controller->health);
    if (state.gold < 0) return "gold " + std::to_string(state.gold);
    int kills = 0;
    // The row holds a pointer to the GameManager member that counts this kind, so a kind added to
    // the table joins the sum without a change here.
    for (const game::EnemyKindRow& kind : game::EnemyKinds::All()) kills += state.*kind.counters.kind;
    if (state.score != kills)
        return "score " + std::to_string(state.score) + " but " + std::to_string(kills) + " kills";
    const double timeScale = world.timeScale();
    // Exact comparison is right here, since 0 and 1 are set as they are and not computed; anything
    // between them is a failure.
    if (timeScale != 0.0 && timeScale != 1.0) return "time scale " + std::to_string(timeScale);

    const game::ObjectPooler* pooler = game::ObjectPooler::Instance;
    if (pooler == nullptr) return "no pooler";
    for (const game::ObjectPooler::Pool& pool : pooler->pools) {
        const auto found = pooler->poolDictionary.find(pool.tag);
        if (found == pooler->poolDictionary.end()) return "pool " + pool.tag + " missing";
        // The count must equal the pool's size while copies are in play too, so a copy taken out
        // of its queue and not put back by the end of the frame fails here.
        if (found->second.Count() != static_cast<std::size_t>(pool.size)) return "pool " + pool.tag + " not whole";
        std::set<const engine::GameObject*> copies;
        for (std::size_t index = 0; index < found->second.Count(); ++index) {
            const engine::GameObject* copy = found->second.At(index);
            // insert reports false in second when the pointer is in the set already, which is how
            // a copy queued twice is found.
            if (copy == nullptr || copy->pendingDestroy() || !copies.insert(copy).second) {
                return "pool " + pool.tag + " holds a lost or doubled copy";
            }
        }
    }

    // The built-in player counts arrivals over the pools' copies alone.
    std::set<const engine::GameObject*> pooled;
    for (const auto& [tag, copies] : pooler->poolDictionary) {
        for (std::size_t index = 0; index < copies.Count(); ++index) pooled.insert(copies.At(index));
    }
    std::string unpooled;
    world.VisitActive([&](engine::GameObject& object) {
        // Returning true goes on to the next object; returning false ends the visit at the first
        // enemy that no pool holds.
        if (game::EnemyKinds::ForTag(object.tag) == nullptr || pooled.count(&object) != 0) return true;
        unpooled = "a " + object.tag + " on the field is no pool's copy";
        return false;
    });
    if (!unpooled.empty()) return unpooled;

    std::set<const engine::Behaviour*> alive;
    world.ForEachRoot([&alive](engine::GameObject& root) { CollectBehaviours(root, alive); });
    std::string orphan;
    world.sequences().ForEachOwner([&](const engine::Behaviour* owner) {
        // The owner's pointer is only looked up and never followed, because the owner of an
        // orphaned sequence may be destroyed already.
        if (orphan.empty() && alive.count(owner) == 0) orphan = "a sequence outlives its object";
    });
    return orphan;
}

class Soak : public ::testing::TestWithParam<Skill> {};

TEST_P(Soak, EveryFrameOfSeededRunsKeepsTheInvariants) {
    const Skill& skill = GetParam();
    const int runs = RunsPerSkill();
    long long frames = 0;
    long long kills = 0;
    int ended = 0;
    for (int run = 0; run < runs; ++run) {
        // Each skill plays the same seeds from 1000 up, so its totals can be set beside those of
        // the other skills.
        const unsigned long long seed = 1000 + static_cast<unsigned long long>(run);
        SCOPED_TRACE("skill " + std::string(skill.name) + ", seed " + std::to_string(seed));
        // The services are declared before the world and so outlive it; the world is torn down
        // while they are still in place.
        platform::ScopedServices services(seed);
        engine::World world;
        app::AutoPlayer player(skill.skill, seed);
        testsupport::EnterGameScene(world, services.store());
        int frame = 0;
        for (; frame < kFrameLimit && !player.RunOver(); ++frame) {
            // The player acts before the step, so that its input counts in the very frame that is
            // then checked.
            player.BeforeFrame(world);
            world.Step(kStep);
            const std::string broken = BrokenInvariant(world);
            // A failed ASSERT leaves the whole test, so the remaining seeds of this skill are not
            // played after the first broken frame.
            ASSERT_EQ(broken, "") << "at frame " << frame;
        }
        frames += frame;
        // Read inside the loop body, while this run's world and its game manager still exist.
        kills += game::GameManager::Instance->score;
        ended += player.RunOver() ? 1 : 0;
    }
    std::printf("soak %s: %d runs, %lld frames, %lld kills, %d runs ended in death\n", skill.name, runs, frames, kills,
                ended);
}

INSTANTIATE_TEST_SUITE_P(Skills, Soak, ::testing::ValuesIn(kSkills),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
