#include "combat/EnemyKinds.h"

#include "state/GameManager.h"

namespace game {

Outcome OutcomeRow::Of(PlayerAction action, bool blocked) const {
    if (action == PlayerAction::Attack) return blocked ? attackWhenBlocked : attack;
    return blocked ? parryWhenBlocked : parry;
}

bool EnemyKindRow::MarkersRetired(const GameManager& state) const {
    return state.*counters.kind > MarkerRules::kRetireAfterKills;
}

std::optional<PlayerAction> OutcomeRow::Answer(bool blocked) const {
    for (const Outcome wanted : {Outcome::Kill, Outcome::Stagger}) {
        for (const PlayerAction action : {PlayerAction::Attack, PlayerAction::Parry}) {
            if (Of(action, blocked) == wanted) return action;
        }
    }
    return std::nullopt;
}

// Empty while the game's own table is in use: that one is defined with the drawings
// it binds the kinds to, in content/, and read through `GameKinds` when asked for, so
// no order of static initialisation between the two files matters.
std::span<const EnemyKindRow> EnemyKinds::current_{};

std::span<const EnemyKindRow> EnemyKinds::All() { return current_.empty() ? GameKinds() : current_; }

const EnemyKindRow* EnemyKinds::ForTag(std::string_view tag) {
    for (const EnemyKindRow& row : All()) {
        if (row.tag == tag) return &row;
    }
    return nullptr;
}

int EnemyKinds::OnOfferCount(int clock) {
    int count = 0;
    for (const EnemyKindRow& row : All()) count += clock >= row.spawn.fromTime ? 1 : 0;
    return count;
}

const EnemyKindRow& EnemyKinds::OnOffer(int clock, int pick) {
    // The kinds on offer, walked in draw order: the one with the lowest place above
    // the last one taken, `pick` times over.
    const std::span<const EnemyKindRow> kinds = All();
    const EnemyKindRow* taken = nullptr;
    for (int step = 0; step <= pick; ++step) {
        const EnemyKindRow* next = nullptr;
        for (const EnemyKindRow& row : kinds) {
            if (clock < row.spawn.fromTime) continue;
            if (taken != nullptr && row.spawn.drawPlace <= taken->spawn.drawPlace) continue;
            if (next == nullptr || row.spawn.drawPlace < next->spawn.drawPlace) next = &row;
        }
        if (next == nullptr) break;
        taken = next;
    }
    return taken != nullptr ? *taken : kinds.front();
}

EnemyKinds::Scoped::Scoped(std::span<const EnemyKindRow> table) : previous_(current_) { current_ = table; }

EnemyKinds::Scoped::~Scoped() { current_ = previous_; }

}  // namespace game
