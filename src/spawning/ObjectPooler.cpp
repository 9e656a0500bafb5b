#include "spawning/ObjectPooler.h"

#include <string>

#include "platform/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace game {

ObjectPooler* ObjectPooler::Instance = nullptr;

void ObjectPooler::Queue::Enqueue(engine::GameObject* object) {
    if (count_ == ring_.size()) {
        // Only while the pool is built: straighten the ring and make room.
        std::vector<engine::GameObject*> grown(ring_.empty() ? 4 : ring_.size() * 2, nullptr);
        for (std::size_t index = 0; index < count_; ++index) grown[index] = At(index);
        ring_.swap(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = object;
    ++count_;
}

engine::GameObject* ObjectPooler::Queue::Dequeue() {
    if (count_ == 0) return nullptr;
    engine::GameObject* object = ring_[head_];
    ring_[head_] = nullptr;  // a slot holds only the copies in the queue (see Slots)
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return object;
}

void ObjectPooler::OnCreate() { Instance = this; }

void ObjectPooler::OnDestroy() {
    // Only when the scene goes: never leave the next scene a dangling pooler.
    if (Instance == this) Instance = nullptr;
}

void ObjectPooler::OnFirstEnable() {
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        // A refused entry builds nothing: no copies left switched off and unused.
        const auto [entry, added] = poolDictionary.try_emplace(pool.tag);
        if (!added) {
            platform::Log::Line("ObjectPooler: a second pool with tag \"" + pool.tag + "\" is left out");
            continue;
        }
        for (int copy = 0; copy < pool.size; ++copy) {
            engine::GameObject& object = world().Instantiate(*pool.objectTemplate);
            object.SetActive(false);
            entry->second.Enqueue(&object);
        }
    }
}

engine::GameObject* ObjectPooler::SpawnFromPool(std::string_view tag, engine::Vec2 position, float rotation) {
    const auto found = poolDictionary.find(tag);
    if (found == poolDictionary.end()) {
        platform::Log::Line("Pool with tag" + std::string(tag) + "doesn't exist.");
        return nullptr;
    }
    Queue& queue = found->second;
    engine::GameObject* object = queue.Dequeue();
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    object->SetPosition(position);
    object->localRotation = rotation;
    queue.Enqueue(object);
    return object;
}

}  // namespace game
