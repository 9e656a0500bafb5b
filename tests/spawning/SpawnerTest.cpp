/*
 * Checks which character and weapon the spawner places, when it starts releasing enemies, and how
 * its clock decides the kinds on offer, their speed and the wait between releases. Each test
 * builds a SpawnField, whose constructor fills the store, wires up pools and templates and runs
 * one frame, so the world is already one frame old when the test body begins. Pooled enemies are
 * ReleaseProbe objects that write their tag and the current base speed into the field's journal
 * when enabled. The tests then step the world, or start a Spawn cycle by hand, and read the
 * journal and the spawner's fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/EnemyKinds.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"
#include "spawning/ObjectPooler.h"
#include "spawning/Spawner.h"
#include "state/Catalogue.h"
#include "state/GameManager.h"
#include "support/NamedRows.h"

namespace {

using testsupport::PrintTo;

constexpr double kStep = 1.0 / 60.0;
// Supplies both the pool tags and, index for index, the probe templates, so a probe reports the
// tag of its own pool.
constexpr const char* kEnemyTags[] = {"Enemy", "Arrow1", "ShieldEnemy", "FleshDemon", "Shark", "Arrow2"};

struct Release {
    std::string tag;
    float baseSpeedAtEnable;
};

// Stands in for an enemy of one pool: notes its release and the base speed it saw.
class ReleaseProbe final : public engine::Behaviour {
public:
    std::vector<Release>* journal = nullptr;
    std::string tag;
    // Keeps enables during set-up out of the journal, and guards the journal pointer, which is set
    // only after the probe has been added.
    bool built = false;

protected:
    void OnEnable() override {
        if (built) journal->push_back({tag, game::GameManager::Instance->baseMovementSpeed});
    }
};

// The builder copies its captures, so the template stays valid after this call. A player template
// also gets a Hand child, which lets a test see where the weapon lands among existing children.
engine::Template NumberedTemplate(const std::string& name, bool player, float scale) {
    return {name, [name, player, scale](engine::GameObject& root) {
                root.localScale = {scale, scale};
                if (player) {
                    root.tag = "Player";
                    root.world().CreateObject("Hand", &root);
                }
            }};
}

// Must stay where it was built: the probe builders capture this and the probes point at releases.
// The services are declared first, so they exist before the world and outlive it.
struct SpawnField {
    platform::ScopedServices services;
    engine::World world;
    std::vector<Release> releases;
    std::vector<engine::Template> characterTemplates;
    std::vector<engine::Template> weaponTemplates;
    std::vector<engine::Template> probeTemplates;
    game::GameManager* state = nullptr;
    game::Spawner* spawner = nullptr;

    // The store is filled before any object is created, so whatever reads it on creation finds the
    // test's numbers.
    explicit SpawnField(unsigned long long seed = 1, int highScore = 0, int character = 0, int weapon = 0)
        : services(seed) {
        services.store().Write("consentAsked", 1);
        services.store().Write("highscore", highScore);
        services.store().Write("active_character_number", character);
        services.store().Write("active_weapon_number", weapon);
        state = &world.CreateObject("GameManager").Add<game::GameManager>();

        for (int number = 0; number < game::Catalogue::kCharacterCount; ++number) {
            characterTemplates.push_back(NumberedTemplate("Character" + std::to_string(number), true, 1.0f));
        }
        for (int number = 0; number < game::Catalogue::kWeaponCount; ++number) {
            weaponTemplates.push_back(NumberedTemplate("Weapon" + std::to_string(number), false, 2.0f));
        }
        for (const char* tag : kEnemyTags) {
            probeTemplates.push_back({tag, [this, tag](engine::GameObject& root) {
                                          auto& probe = root.Add<ReleaseProbe>();
                                          probe.journal = &releases;
                                          probe.tag = tag;
                                      }});
        }

        auto& pooler = world.CreateObject("ObjectPooler").Add<game::ObjectPooler>();
        // The pools hold pointers into probeTemplates, so that vector must be complete by now; a
        // later push_back could move its elements. The same goes for the character and weapon
        // templates below.
        for (std::size_t index = 0; index < probeTemplates.size(); ++index) {
            pooler.pools.push_back({kEnemyTags[index], &probeTemplates[index], 2});
        }

        // The spawner places the character at creation, so it is given its templates
        // while switched off.
        auto& spawnerObject = world.CreateObject("Spawner");
        spawnerObject.localPosition = {3.4f, -1.0f};
        spawnerObject.SetActive(false);
        spawner = &spawnerObject.Add<game::Spawner>();
        for (std::size_t index = 0; index < characterTemplates.size(); ++index) {
            spawner->characters[index] = &characterTemplates[index];
        }
        for (std::size_t index = 0; index < weaponTemplates.size(); ++index) {
            spawner->weapons[index] = &weaponTemplates[index];
        }
        spawnerObject.SetActive(true);

        Step();  // the pools are built, the spawner starts
        // From here on an enable counts as a release, and the journal is still empty.
        for (const auto& [tag, queue] : pooler.poolDictionary) {
            for (std::size_t index = 0; index < queue.Count(); ++index)
                queue.At(index)->Get<ReleaseProbe>()->built = true;
        }
    }

    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) world.Step(kStep);
    }
    float SpeedModifier() const { return state->speedModifier; }
};

TEST(Spawner, PlacesTheEquippedCharacterWithItsWeaponAsTheLastChild) {
    SpawnField field(1, 0, 3, 7);
    engine::GameObject* character = field.spawner->character;
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->name, "Character3");
    EXPECT_EQ(character->tag, "Player");
    EXPECT_EQ(character->Position(), (engine::Vec2{-1.9f, -1.0f}));
    ASSERT_EQ(character->ChildCount(), 2u);
    EXPECT_EQ(character->Child(0).name, "Hand");
    EXPECT_EQ(&character->Child(1), field.spawner->weapon);
    EXPECT_EQ(field.spawner->weapon->name, "Weapon7");
    EXPECT_EQ(field.spawner->weapon->Position(), (engine::Vec2{-1.9f, -1.0f}));
    // The weapon template sets a scale of 2, so reading 1 here means the spawner has reset it.
    EXPECT_EQ(field.spawner->weapon->localScale, (engine::Vec2{1.0f, 1.0f}));
}

TEST(Spawner, FirstSwitchOnSetsTheBaseSpeedFromTheScreenShape) {
    SpawnField field;
    EXPECT_FLOAT_EQ(field.state->baseMovementSpeed, 5.0f * field.SpeedModifier());
    EXPECT_EQ(field.spawner->objPool, game::ObjectPooler::Instance);
    EXPECT_EQ(field.spawner->time, 1) << "the clock ticks from the first frame";
}

struct StartDelayCase {
    const char* name;
    int highScore;
    // Counted after the frame the constructor already ran.
    int delayFrames;
};

class StartDelay : public ::testing::TestWithParam<StartDelayCase> {};

// With a delay of 60, nothing has started after 59 steps, hasStarted turns true on the 60th, and
// the first release follows on the 61st.
TEST_P(StartDelay, NothingIsReleasedBeforeItEnds) {
    const StartDelayCase& row = GetParam();
    SpawnField field(1, row.highScore);
    field.Step(row.delayFrames - 1);
    EXPECT_FALSE(field.spawner->hasStarted);
    EXPECT_TRUE(field.releases.empty());
    // Integer division gives a loose lower bound: 60 / 61 is 0 and 180 / 61 is 2.
    EXPECT_GE(field.spawner->time, row.delayFrames / 61) << "while the clock already counts";
    field.Step();
    EXPECT_TRUE(field.spawner->hasStarted);
    EXPECT_TRUE(field.releases.empty());
    field.Step();
    ASSERT_EQ(field.releases.size(), 1u);
    // The clock is still far below 6, where a second kind joins, so the seed has no say in this.
    EXPECT_EQ(field.releases[0].tag, "Enemy");
}

INSTANTIATE_TEST_SUITE_P(Spawner, StartDelay,
                         ::testing::Values(StartDelayCase{"high_score_29_waits_1_s", 29, 60},
                                           StartDelayCase{"high_score_30_waits_3_s", 30, 180}),
                         testsupport::RowName{});

// The clock reads 1 after the constructor's frame, stays there for 60 steps and reaches 2 on the
// 61st. In the 60-frame start delay case the first release falls on that same step, so the empty
// journal shows the dead player holding it back.
TEST(Spawner, ClockTicksEverySpawnTimePlusAFrameWhateverThePlayer) {
    SpawnField field;
    field.state->playerAlive = false;
    field.Step(60);
    EXPECT_EQ(field.spawner->time, 1);
    field.Step();
    EXPECT_EQ(field.spawner->time, 2);
    EXPECT_TRUE(field.releases.empty()) << "no releases while the player is dead";
}

// The two rises are kept apart because a rise before the release already reaches the enemy being
// released, while a later one does not.
struct PaceCase {
    const char* name;
    int clock;
    std::vector<std::string> kinds;  // the pool tags on offer, in draw order
    float riseBeforeRelease;         // in units of the speed modifier
    float riseAfterRelease;
    float spawnTimeAfter;
};

class KindsAndPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(KindsAndPace, OneReleaseCycle) {
    const PaceCase& row = GetParam();
    std::set<std::string> seen;
    for (unsigned long long seed = 1; seed <= 40; ++seed) {
        SpawnField field(seed, 30);  // a long start delay: only this cycle runs
        const float base = field.state->baseMovementSpeed;
        const float modifier = field.SpeedModifier();
        field.spawner->time = row.clock;
        // The sequence runs up to its first wait inside this call, so the release can be checked
        // without a step.
        field.spawner->StartSequence("Spawn", field.spawner->Spawn());

        ASSERT_EQ(field.releases.size(), 1u);
        const Release& release = field.releases[0];
        seen.insert(release.tag);
        const int onOffer = static_cast<int>(row.kinds.size());
        ASSERT_EQ(game::EnemyKinds::OnOfferCount(row.clock), onOffer);
        // Holds only while the cycle makes the first draw from the seeded generator; an extra draw
        // during set-up would shift the result.
        const int expected = onOffer > 1 ? platform::Random(seed).Range(0, onOffer) : 0;
        EXPECT_EQ(release.tag, row.kinds[static_cast<std::size_t>(expected)]) << "seed " << seed;
        // At clock 6 the base rises from 5 to 5.125 modifiers before the enemy is enabled; at
        // clock 60 the enemy still sees 5, and the base reaches 5.01 afterwards.
        EXPECT_FLOAT_EQ(release.baseSpeedAtEnable, base + row.riseBeforeRelease * modifier);
        EXPECT_FLOAT_EQ(field.state->baseMovementSpeed,
                        base + (row.riseBeforeRelease + row.riseAfterRelease) * modifier);
        // The new value follows from the clock and not from earlier cycles: the row for 65 expects
        // 0.98 on a field that never ran a cycle at 60.
        EXPECT_FLOAT_EQ(field.spawner->spawnTime, row.spawnTimeAfter);

        // The wait rounds up to whole frames: 0.99 s is 59.4 frames and takes 60. For 1.25 s the
        // product is 75, and the small subtraction keeps a rounding error from making it 76.
        if (seed == 1) {
            // Frames of 1/60 s until the wait has added up to the spawn time.
            const int waitFrames = static_cast<int>(std::ceil(row.spawnTimeAfter * 60.0f - 1e-3f));
            EXPECT_TRUE(field.spawner->hasSpawned);
            // The cycle began between frames, so its wait counts from the next one.
            field.Step(waitFrames - 1);
            EXPECT_TRUE(field.spawner->hasSpawned);
            field.Step();
            EXPECT_FALSE(field.spawner->hasSpawned) << "waits the new spawn time";
        }
    }
    EXPECT_EQ(seen, std::set<std::string>(row.kinds.begin(), row.kinds.end())) << "every kind on offer comes up";
}

// The kinds on offer, in draw order: the shield skeleton slots in third.
const std::vector<std::string> kTwo{"Enemy", "Arrow1"};
// The drawn number is an index into this order: FleshDemon is number 2 at clock 16 but number 3 at
// 36, once ShieldEnemy sits before it.
const std::vector<std::string> kSix{"Enemy", "Arrow1", "ShieldEnemy", "FleshDemon", "Shark", "Arrow2"};

// The clocks sit on the edges: 5 and 8 enclose the early speed-ups at 6 and 7, while 85 has the
// last late change and 86 has none.
INSTANTIATE_TEST_SUITE_P(
    Spawner, KindsAndPace,
    ::testing::Values(
        PaceCase{"t5_skeleton_alone", 5, {"Enemy"}, 0.0f, 0.0f, 1.0f},
        PaceCase{"t6_faster_then_two_kinds", 6, kTwo, 0.125f, 0.0f, 1.25f},
        PaceCase{"t7_faster_again", 7, kTwo, 0.125f, 0.0f, 1.25f}, PaceCase{"t8_no_change", 8, kTwo, 0.0f, 0.0f, 1.0f},
        PaceCase{"t16_squid", 16, {"Enemy", "Arrow1", "FleshDemon"}, 0.0f, 0.0f, 1.0f},
        PaceCase{"t26_shark", 26, {"Enemy", "Arrow1", "FleshDemon", "Shark"}, 0.0f, 0.0f, 1.0f},
        PaceCase{"t36_shield", 36, {"Enemy", "Arrow1", "ShieldEnemy", "FleshDemon", "Shark"}, 0.0f, 0.0f, 1.0f},
        PaceCase{"t46_ghoul", 46, kSix, 0.0f, 0.0f, 1.0f},
        PaceCase{"t60_released_at_the_old_speed", 60, kSix, 0.0f, 0.01f, 0.99f},
        PaceCase{"t65", 65, kSix, 0.0f, 0.01f, 0.98f}, PaceCase{"t85_last_change", 85, kSix, 0.0f, 0.01f, 0.96f},
        PaceCase{"t86_no_change", 86, kSix, 0.0f, 0.0f, 1.0f}),
    testsupport::RowName{});

TEST(Spawner, ReleasesAtItsOwnPosition) {
    SpawnField field;
    field.spawner->StartSequence("Spawn", field.spawner->Spawn());
    auto* pooler = game::ObjectPooler::Instance;
    const auto& queue = pooler->poolDictionary.at("Enemy");
    // The object just released is expected at the back of its queue.
    engine::GameObject* released = queue.At(queue.Count() - 1);
    EXPECT_TRUE(released->activeSelf());
    EXPECT_EQ(released->Position(), (engine::Vec2{3.4f, -1.0f}));
}

}  // namespace
