/*
 * Reduces the running game to one 64-bit number, so that two runs can be compared without keeping
 * the state of either. Scene, game manager, enemies, player, spawner, running sequences and random
 * stream go in that fixed order through one running mix, which is scrambled once more for the
 * result. Since order counts, adding, dropping or moving a value changes the digest, and digests
 * stored earlier no longer match. A game manager, player, spawner or random stream that is absent
 * adds nothing.
 */
#include "app/StateHash.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "combat/EnemyKinds.h"
#include "enemies/Enemy.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/engine/World.h"
#include "player/PlayerController.h"
#include "spawning/Spawner.h"
#include "state/GameManager.h"

namespace app {

namespace {

// Folds values in one at a time (a multiply-xorshift mix per value, a final
// avalanche), so that the order of values counts and floats count by their bits.
class Digest final {
public:
    template <class T>
    Digest& Add(T value) {
        static_assert(std::is_arithmetic_v<T>);
        // Starts at zero because a float fills only four of these eight bytes, and the others
        // would otherwise hold leftovers.
        std::uint64_t bits = 0;
        if constexpr (std::is_floating_point_v<T>) {
            // Equal values, one bit pattern: -0 and +0 hash alike.
            if (value == T{0}) value = T{0};
            std::memcpy(&bits, &value, sizeof value);
        } else {
            // Signed values are sign-extended: an int of -1 becomes 64 set bits, just as a wider
            // -1 does.
            bits = static_cast<std::uint64_t>(value);
        }
        // Both steps can be undone (the multiplier is odd), so from equal states two different bit
        // patterns lead to different states.
        state_ = (state_ ^ bits) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 29;
        return *this;
    }
    Digest& Add(std::string_view text) {
        for (const char character : text) Add(static_cast<unsigned char>(character));
        // The length closes the text, so that "ab" then "c" differs from "a" then "bc": a 2
        // follows the b in one, a 1 follows the a in the other.
        return Add(text.size());
    }
    std::uint64_t Result() const {
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_ = 0x5061727279506972ull;
};

// The kind's place in the table of kinds; -1 for anything else.
int EnemyKind(const engine::GameObject& object) {
    const game::EnemyKindRow* row = game::EnemyKinds::ForTag(object.tag);
    // ForTag returns a row of the same table that All gives, so the difference is an index: the
    // third row gives 2. Reordering the table changes the digest of a field with enemies on it.
    return row != nullptr ? static_cast<int>(row - game::EnemyKinds::All().data()) : -1;
}

// The player's settings (volumes, keys, text size) are not folded in here.
void AddGameManager(const game::GameManager& state, Digest& digest) {
    digest.Add(state.tutorialMarkersenabled)
        .Add(state.enemiesKilled)
        .Add(state.basic_Killed)
        .Add(state.shield_Killed)
        .Add(state.projectile_1_Killed)
        .Add(state.projectile_2_Killed)
        .Add(state.meat_Killed)
        .Add(state.shark_Killed)
        .Add(state.playerAlive)
        .Add(state.active_Char_Num)
        .Add(state.active_Weap_Num)
        .Add(state.newBestScore)
        .Add(state.startGold)
        .Add(state.gold)
        .Add(state.goldChance)
        .Add(state.goldGained)
        .Add(state.gamePaused)
        .Add(state.baseMovementSpeed)
        .Add(state.fatigue)
        .Add(state.score)
        .Add(state.highScore)
        .Add(state.epic_highScore)
        .Add(state.epic_run)
        .Add(state.speedModifier)
        .Add(state.gamesPlayed)
        .Add(state.totalsquidkilled)
        .Add(state.totalskeletonkilled)
        .Add(state.totalshieldkilled)
        .Add(state.totalghoulkilled)
        .Add(state.personalAds)
        .Add(state.consentAsked)
        .Add(state.active_Trials_Run)
        .Add(state.firstScore)
        .Add(state.secondScore)
        .Add(state.thirdScore);
    // The voyage of the day being played (only then, so that an ordinary run hashes
    // as it always has).
    if (state.dailyVoyageDay != 0) digest.Add(state.dailyVoyageDay);
}

void AddEnemy(engine::GameObject& object, int kind, Digest& digest) {
    const engine::Vec2 position = object.Position();
    digest.Add(kind).Add(position.x).Add(position.y);
    // A tagged object without this component still counts, by kind and position alone.
    if (const game::Enemy* enemy = object.Get<game::Enemy>()) {
        digest.Add(enemy->moveSpeed).Add(enemy->hasAttacked).Add(enemy->inRange).Add(enemy->blocked).Add(enemy->dead);
    }
}

struct Walk {
    Digest* digest;
    int enemies = 0;
    const game::PlayerController* controller = nullptr;
    const game::Spawner* spawner = nullptr;
};

}  // namespace

std::uint64_t StateHash(const engine::World& world) {
    Digest digest;
    digest.Add(world.activeSceneIndex()).Add(world.timeScale());
    if (const game::GameManager* state = game::GameManager::Instance) AddGameManager(*state, digest);

    // Enemies in scene order; the controller and the spawner are picked up on the way
    // (each on a top-level object of its own).
    Walk walk{&digest};
    world.VisitActive([&walk](engine::GameObject& object) {
        if (const int kind = EnemyKind(object); kind >= 0) {
            AddEnemy(object, kind, *walk.digest);
            ++walk.enemies;
            return true;
        }
        // Spares children and bare objects the two component lookups below.
        if (object.parent() != nullptr || object.components().empty()) return true;
        if (walk.controller == nullptr) walk.controller = object.Get<game::PlayerController>();
        if (walk.spawner == nullptr) walk.spawner = object.Get<game::Spawner>();
        return true;
    });
    // Closes the list of enemies, whose length varies.
    digest.Add(walk.enemies);
    // Added after the walk, so where the player and spawner stand among the enemies in the scene
    // makes no difference.
    if (const game::PlayerController* controller = walk.controller) {
        digest.Add(controller->health)
            .Add(controller->continues)
            .Add(controller->gameEnded)
            .Add(controller->CanAct())
            .Add(controller->IsDazed());
    }
    if (const game::Spawner* spawner = walk.spawner) {
        digest.Add(spawner->time).Add(spawner->spawnTime).Add(spawner->hasStarted).Add(spawner->hasSpawned);
    }
    digest.Add(world.sequences().RunningCount());
    if (platform::Random* random = platform::Services::Installed().gameRandom) digest.Add(random->Fingerprint());
    return digest.Result();
}

std::string StateHashText(std::uint64_t hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first, and keeps leading zeros: 0x2f gives fourteen
    // zeros, then "2f".
    for (int index = 15; index >= 0; --index) {
        text[static_cast<std::size_t>(index)] = kDigits[hash & 0xF];
        hash >>= 4;
    }
    return text;
}

}  // namespace app
