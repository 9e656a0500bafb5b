/*
 * Goes through an object's components and stops the sequences of those that are behaviours,
 * passing over the rest.
 */
#include "combat/CombatContact.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace game {

void StopSequencesUnder(engine::GameObject& object) {
    for (const auto& component : object.components()) {
        if (engine::Behaviour* behaviour = component->AsBehaviour()) behaviour->StopAllSequences();
    }
}

}  // namespace game
