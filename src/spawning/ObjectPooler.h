#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// Rings of ready-made copies, one per text tag, so that enemies and gold drops come
// onto the screen during a run without anything being created or destroyed. One per
// run scene. It hands out the next copy of a ring in strict rotation and never looks
// at a copy's state: the copies switch themselves off when they are done.
class ObjectPooler final : public engine::Behaviour {
public:
    // What to build for one tag; set up by the scene.
    struct Pool {
        std::string tag;  // compared exactly
        const engine::Template* objectTemplate = nullptr;
        int size = 0;
    };

    // A first-in, first-out queue of one pool's copies. Handing a copy out and putting
    // it back at the tail only moves the head, so a run never allocates here.
    class Queue {
    public:
        void Enqueue(engine::GameObject* object);
        engine::GameObject* Dequeue();
        std::size_t Count() const { return count_; }
        // The copy `index` places behind the head.
        engine::GameObject* At(std::size_t index) const { return ring_[(head_ + index) % ring_.size()]; }
        // The ring's slots as they lie: every copy held, in no particular order, and
        // nullptr in the slots that hold none.
        const std::vector<engine::GameObject*>& Slots() const { return ring_; }

    private:
        std::vector<engine::GameObject*> ring_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    // The pooler of the current run scene, set when it is created.
    static ObjectPooler* Instance;

    std::vector<Pool> pools;
    // Built from `pools` when the pooler is first switched on; read only afterwards.
    std::map<std::string, Queue, std::less<>> poolDictionary;

    // The next copy of the tag's ring, switched on (its enable step runs here, before
    // it is moved), then placed at `position` with `rotation` (degrees) and put back
    // at the tail. A copy that is still on is only moved. An unknown tag logs a
    // warning and gives nullptr.
    engine::GameObject* SpawnFromPool(std::string_view tag, engine::Vec2 position, float rotation);

protected:
    void OnCreate() override;
    // Makes every copy, at the top level of the scene, each switched off at once.
    void OnFirstEnable() override;
    void OnDestroy() override;
};

}  // namespace game
