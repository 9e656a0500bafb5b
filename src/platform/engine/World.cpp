/*
 * Owns the object trees, drives each frame and swaps scenes. Step sets the clocks, then runs
 * input, start steps, frame steps and due sequences; Destroy and LoadScene only leave requests,
 * which EndOfFrame carries out once the behaviours have run. Objects built while deferDepth_ is
 * raised gather in awaitingCreation_ until Awaken wakes them together. Callbacks can change the
 * lists of behaviours and of deletions in mid-walk, so those are walked by index and their entries
 * nulled, not erased. Change counters tell the ray cast and main camera caches when to rebuild.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ui.h"

namespace engine {

namespace {
// Frames a background load takes to prepare a scene before it replaces the old one.
constexpr int kBackgroundLoadFrames = 4;

// A height of zero gives 0 instead of a division by zero; 1080 × 1920 gives 0.5625.
float AspectOf(ScreenSize screen) {
    return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 0.0f;
}
}  // namespace

World::World(ScreenSize screen)
    : screen_(screen),
      screenAspect_(AspectOf(screen)),
      window_{screen.width, screen.height, {0, 0, screen.width, screen.height}, {}},
      silentAudio_(std::make_unique<SilentAudioDevice>()),
      audio_(silentAudio_.get()) {
    // With this room set aside, the lists ask the heap for nothing until they outgrow it.
    ticking_.reserve(512);
    pendingStart_.reserve(128);
    destroyQueue_.reserve(32);
    frameTaps_.reserve(8);
    colliders_.reserve(256);
    castable_.reserve(256);
}

World::~World() {
    // Unload the scene and the kept objects with their destruction steps, so that
    // behaviours can let go of what they hold.
    for (auto& root : sceneRoots_) ForgetSubtree(*root);
    for (auto& root : keptRoots_) ForgetSubtree(*root);
    // Nothing is freed until both lists have had their destruction steps, so an OnDestroy can
    // still reach objects under other roots.
    sceneRoots_.clear();
    keptRoots_.clear();
}

// The device is borrowed and must outlive its use here. Null brings back the silent one, so audio_
// can be used without a check.
void World::SetAudioDevice(AudioDevice* device) { audio_ = device != nullptr ? device : silentAudio_.get(); }

// --- the frame -------------------------------------------------------------------------

void World::Step(double realSeconds) {
    ++time_.frameCount;
    time_.unscaledDeltaTime = realSeconds;
    // At a time scale of 0.5, a real frame of 1/60 s moves game time on by 1/120 s; at 0 game time
    // stands still while unscaledTime runs on.
    time_.deltaTime = realSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realSeconds;
    scheduler_.SetCurrentFrame(time_.frameCount);
    audio_->Advance(realSeconds);

    // Input comes before the start steps, so a behaviour that a press brings to life gets its
    // OnFirstEnable and its first OnFrame in this same frame.
    DispatchTaps();
    RunStartSteps();
    RunFrameSteps();
    scheduler_.ResumeDue(time_.deltaTime, realSeconds, time_.frameCount);
    EndOfFrame();
}

void World::SetScreen(ScreenSize screen) {
    const Viewport& field = window_.field;
    // A size equal to the field's leaves the window layout as it is, including room around the
    // field; another size makes the field fill the whole window.
    if (field.width == screen.width && field.height == screen.height) {
        screen_ = screen;
        screenAspect_ = AspectOf(screen_);
        return;
    }
    SetWindow({screen.width, screen.height, {0, 0, screen.width, screen.height}, {}});
}

void World::SetWindow(const WindowLayout& window) {
    window_ = window;
    // The screen that the game sees is the field, not the whole window.
    screen_ = {window.field.width, window.field.height};
    screenAspect_ = AspectOf(screen_);
}

void World::DispatchTaps() {
    input_.BeginFrame(frameTaps_);
    if (inputListener_ != nullptr) {
        // The listener hears of this frame's keys before its presses.
        for (std::size_t key = 0; key < static_cast<std::size_t>(Key::Count); ++key) {
            if (input_.KeyDown(static_cast<Key>(key))) inputListener_->KeyWentDown(static_cast<Key>(key));
        }
    }
    for (std::size_t index = 0; index < frameTaps_.size(); ++index) {
        const Input::Tap tap = frameTaps_[index];
        // Looked up when its turn comes, not in advance: a panel opened by one tap already covers
        // what the next tap of the same frame would have hit.
        Selectable* target = tap.control != nullptr ? tap.control : FindTapTarget(*this, tap.windowPixels);
        if (target == nullptr || !Pressable(*target) || SceneChanging()) continue;
        // Told before Activate, while the control and its screen are still as they were when
        // pressed.
        if (inputListener_ != nullptr) inputListener_->ControlPressed(*target);
        target->Activate();
    }
    frameTaps_.clear();
    DispatchPad();
}

// The pad's presses go to the highlighted control as a finger's would.
void World::DispatchPad() {
    input_.TakePadCommands(framePad_);
    for (const PadCommand command : framePad_) {
        if (command != PadCommand::Press) {
            focused_ = NextFocus(*this, focused_, command);
            // The highlight moves at once, so a Press later in the same frame goes to the new
            // control.
            continue;
        }
        // Asked again for each press, as an earlier one may have hidden, disabled or covered the
        // highlighted control.
        if (focused_ == nullptr || !ReachableAtItsCentre(*this, *focused_) || SceneChanging()) continue;
        if (inputListener_ != nullptr) inputListener_->ControlPressed(*focused_);
        focused_->Activate();
    }
    framePad_.clear();
    // The second batch reuses the emptied list. These moves shift a highlight that is on show but
    // do not bring one up from nothing.
    input_.TakeLitOnlyMoves(framePad_);
    for (const PadCommand command : framePad_) {
        if (focused_ != nullptr && ReachableAtItsCentre(*this, *focused_))
            focused_ = NextFocus(*this, focused_, command);
    }
    framePad_.clear();
}

// A control that is hidden or covered for a while stays in focused_ but is not reported, so its
// highlight returns when it can be reached again.
const Selectable* World::Focused() const {
    return focused_ != nullptr && ReachableAtItsCentre(*this, *focused_) ? focused_ : nullptr;
}

bool World::Pressable(const Selectable& control) { return control.IsActiveAndEnabled() && control.interactable; }

// Does not ask whether the control is covered and does not tell the listener; false means that
// nothing was pressed.
bool World::Press(Selectable& control) {
    if (!Pressable(control) || SceneChanging()) return false;
    control.Activate();
    return true;
}

bool World::PressBetweenFrames(Selectable& control) {
    if (!Pressable(control) || SceneChanging()) return false;
    // Reported by a call of its own, so the listener can tell this press from those made inside a
    // frame.
    if (inputListener_ != nullptr) inputListener_->ControlPressedBetweenFrames(control);
    control.Activate();
    return true;
}

void World::RunStartSteps() {
    // The size is read afresh each time round: a start step can enable further behaviours, and
    // those are appended and started in this same pass.
    for (std::size_t index = 0; index < pendingStart_.size(); ++index) {
        Behaviour* behaviour = pendingStart_[index];
        if (behaviour == nullptr) continue;
        // Cleared and marked before the call, so a pass started from inside OnFirstEnable, as by
        // LoadSceneNow, does not start it twice.
        pendingStart_[index] = nullptr;
        behaviour->started_ = true;
        behaviour->OnFirstEnable();
    }
    pendingStart_.clear();
}

void World::RunFrameSteps() {
    // Behaviours switched on during this pass wait for the next frame.
    const std::size_t count = ticking_.size();
    for (std::size_t index = 0; index < count; ++index) {
        Behaviour* behaviour = ticking_[index];
        // A null slot belongs to a behaviour switched off since the last tidying.
        if (behaviour != nullptr && behaviour->started_) behaviour->OnFrame();
    }
}

void World::EndOfFrame() {
    // An OnDestroy can queue more objects, and these go in the same pass. If a parent and its
    // child are both queued, deleting the parent nulls the child's entry, so the child is not
    // deleted twice.
    for (std::size_t index = 0; index < destroyQueue_.size(); ++index) {
        if (GameObject* object = destroyQueue_[index]) DeleteObject(*object);
    }
    destroyQueue_.clear();

    if (asyncLoading_) {
        // With four frames, progress goes 0.225, 0.45, 0.675 and 0.9; on the fourth the scene is
        // handed to the swap below, which sets 1.
        --asyncFramesLeft_;
        loadOperation_.progress =
            0.9f * static_cast<float>(kBackgroundLoadFrames - asyncFramesLeft_) / kBackgroundLoadFrames;
        if (asyncFramesLeft_ <= 0) pendingScene_ = loadOperation_.buildIndex;
    }
    if (pendingScene_ >= 0) {
        const int next = pendingScene_;
        const bool wasAsync = asyncLoading_;
        // Both are reset before the swap, so a LoadScene made while the new scene is being built
        // is not wiped afterwards.
        pendingScene_ = -1;
        asyncLoading_ = false;
        UnloadScene();
        BuildScene(next);
        if (wasAsync) {
            loadOperation_.progress = 1.0f;
            loadOperation_.isDone = true;
        }
    }

    if (tickingNulls_ > 0) {
        // Closes the gaps now that no pass is walking the list, keeping the order. [A, null, C]
        // becomes [A, C], and C's tickSlot_ goes from 2 to 1; with a stale slot, DisableBehaviour
        // would not find its entry.
        std::size_t write = 0;
        for (Behaviour* behaviour : ticking_) {
            if (behaviour == nullptr) continue;
            behaviour->tickSlot_ = write;
            ticking_[write++] = behaviour;
        }
        ticking_.resize(write);
        tickingNulls_ = 0;
    }
}

// --- scenes ----------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Indexes are not checked for duplicates; the lookups take the entry registered first.
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
}

bool World::HasScene(int buildIndex) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [buildIndex](const SceneEntry& entry) { return entry.buildIndex == buildIndex; });
}

const std::string& World::activeSceneName() const {
    // The result is a reference, so the empty name for "no such entry" has to outlive the call.
    static const std::string none;
    for (const SceneEntry& entry : scenes_) {
        if (entry.buildIndex == activeScene_) return entry.name;
    }
    return none;
}

// Swaps at once instead of at the frame's end: the old scene's objects are freed before this
// returns, so the caller must not use them afterwards.
void World::LoadSceneNow(int buildIndex) {
    UnloadScene();
    BuildScene(buildIndex);
}

// The swap waits for EndOfFrame, so this frame's remaining steps still run in the old scene. While
// a change is under way, further requests are dropped.
void World::LoadScene(int buildIndex) {
    if (SceneChanging()) return;
    pendingScene_ = buildIndex;
    asyncLoading_ = false;
}

// There is one loadOperation_, and the reference returned is to it: the next background load
// overwrites what an earlier caller sees. During a change nothing new starts and the operation is
// returned as it stands.
const LoadOperation& World::LoadSceneAsync(int buildIndex) {
    if (SceneChanging()) return loadOperation_;
    loadOperation_ = LoadOperation{buildIndex, 0.0f, false};
    asyncLoading_ = true;
    asyncFramesLeft_ = kBackgroundLoadFrames;
    return loadOperation_;
}

// Works on roots of the scene; for a child, or an object already kept, it does nothing. Just the
// owning pointer moves, so references to the object stay good, and its children go along because
// it owns them.
void World::KeepAcrossLoads(GameObject& object) {
    if (object.parent() != nullptr || object.kept_) return;
    auto found = std::find_if(sceneRoots_.begin(), sceneRoots_.end(),
                              [&object](const std::unique_ptr<GameObject>& root) { return root.get() == &object; });
    if (found == sceneRoots_.end()) return;
    object.kept_ = true;
    keptRoots_.push_back(std::move(*found));
    sceneRoots_.erase(found);
}

void World::UnloadScene() {
    std::vector<std::unique_ptr<GameObject>> roots;
    // Taken out first, so that an object created by an OnDestroy goes into the fresh list and does
    // not disturb the one being walked.
    roots.swap(sceneRoots_);
    for (auto& root : roots) ForgetSubtree(*root);
    // Destruction requests for objects of the old scene die with it.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](GameObject* object) { return object == nullptr || !object->kept_; }),
                        destroyQueue_.end());
    // Freed last, as the filter above reads kept_ through the queue's pointers.
    roots.clear();
}

void World::BuildScene(int buildIndex) {
    const auto entry = std::find_if(scenes_.begin(), scenes_.end(),
                                    [buildIndex](const SceneEntry& scene) { return scene.buildIndex == buildIndex; });
    if (entry == scenes_.end()) {
        // The old scene has already been unloaded by now, so there is nothing to fall back on.
        platform::Log::Line("no scene is registered under build index " + std::to_string(buildIndex));
        std::abort();
    }
    activeScene_ = buildIndex;
    ++scenesBuilt_;
    // While this is raised, the builder's objects only gather. Awaken then runs once the whole
    // scene stands, so an OnCreate can find objects built after its own.
    ++deferDepth_;
    entry->builder(*this);
    --deferDepth_;
    Awaken();
    // Start steps run here too, after the OnCreate and OnEnable steps of the new objects and
    // before the scene's first frame.
    RunStartSteps();
}

// --- objects ---------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    ++objectChanges_;
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& created = *object;
    created.parent_ = parent;
    // A new object counts as switched on itself, so its parent alone decides.
    created.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
    if (parent != nullptr) {
        created.kept_ = parent->kept_;
        parent->children_.push_back(std::move(object));
    } else {
        sceneRoots_.push_back(std::move(object));
    }
    // Outside a build there is no waiting: BehaviourAttached wakes each behaviour as it is added.
    if (deferDepth_ > 0) {
        created.awaitingCreation_ = true;
        awaitingCreation_.push_back(&created);
    }
    return created;
}

// Calls can nest, and the outermost one wakes everything built within it. The start steps are left
// to the next RunStartSteps, so an object made in an OnFrame has its OnFirstEnable in the next
// frame.
GameObject& World::Instantiate(const Template& objectTemplate, GameObject* parent) {
    ++deferDepth_;
    GameObject& root = CreateObject(objectTemplate.name, parent);
    if (objectTemplate.build) objectTemplate.build(root);
    --deferDepth_;
    if (deferDepth_ == 0) Awaken();
    return root;
}

// The object stays alive and active until EndOfFrame, and its behaviours go on running till then.
// A second request is ignored, so it is queued once.
void World::Destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
}

void World::Awaken() {
    std::vector<GameObject*> batch;
    // Swapped out, so that objects which an OnCreate builds gather in a list of their own.
    batch.swap(awaitingCreation_);
    // Cleared for the whole batch before the first callback, so one object's OnCreate can add
    // components to another, or switch it on, and have that take effect at once.
    for (GameObject* object : batch) object->awaitingCreation_ = false;
    for (GameObject* object : batch) {
        if (!object->activeInHierarchy_) continue;
        // By index, since OnCreate can add components. Each behaviour is created and enabled
        // before the next one is looked at.
        for (std::size_t index = 0; index < object->components_.size(); ++index) {
            Behaviour* behaviour = object->components_[index]->AsBehaviour();
            if (behaviour == nullptr) continue;
            if (!behaviour->created_) CreateBehaviour(*behaviour);
            // OnCreate can switch off the behaviour or its object, so both are asked again after
            // it.
            if (behaviour->enabled() && !behaviour->live_ && object->activeInHierarchy_) EnableBehaviour(*behaviour);
        }
    }
}

void World::BehaviourAttached(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    // Left for later: Awaken takes up an object still being built, and RunEnableSteps an inactive
    // one when it is first switched on.
    if (object.awaitingCreation_ || !object.activeInHierarchy_) return;
    CreateBehaviour(behaviour);
    if (behaviour.enabled() && object.activeInHierarchy_) EnableBehaviour(behaviour);
}

// Sets the flags of the whole subtree before a callback runs, so OnEnable and OnDisable see one
// consistent state. A child switched off itself stays off under an active parent. The counters
// make the ray cast and camera caches rebuild.
void World::SetActiveFlags(GameObject& object, bool parentActive) {
    ++colliderChanges_;
    ++cameraChanges_;
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (auto& child : object.children_) SetActiveFlags(*child, object.activeInHierarchy_);
}

// Takes the parent as active, so it is meant for a root or a child of an active object, with
// activeSelf_ already set.
void World::ActivateSubtree(GameObject& object) {
    SetActiveFlags(object, true);
    RunEnableSteps(object);
}

void World::DeactivateSubtree(GameObject& object) {
    SetActiveFlags(object, false);
    RunDisableSteps(object);
}

void World::RunEnableSteps(GameObject& object) {
    if (!object.activeInHierarchy_ || object.awaitingCreation_) return;
    for (std::size_t index = 0; index < object.components_.size(); ++index) {
        Behaviour* behaviour = object.components_[index]->AsBehaviour();
        if (behaviour == nullptr) continue;
        // A callback of an earlier component may have switched the object off; its remaining
        // components and children are then left alone.
        if (!object.activeInHierarchy_) return;
        if (!behaviour->created_) CreateBehaviour(*behaviour);
        if (behaviour->enabled() && !behaviour->live_ && object.activeInHierarchy_) EnableBehaviour(*behaviour);
    }
    for (std::size_t index = 0; index < object.children_.size(); ++index) {
        RunEnableSteps(*object.children_[index]);
    }
}

void World::RunDisableSteps(GameObject& object) {
    for (std::size_t index = 0; index < object.components_.size(); ++index) {
        Behaviour* behaviour = object.components_[index]->AsBehaviour();
        if (behaviour == nullptr) continue;
        // Sequences stop for disabled behaviours too, and before OnDisable runs. The live_ test
        // keeps OnDisable from running twice on a part of the tree that was already off.
        scheduler_.StopAll(*behaviour);
        if (behaviour->live_) DisableBehaviour(*behaviour);
    }
    for (std::size_t index = 0; index < object.children_.size(); ++index) {
        RunDisableSteps(*object.children_[index]);
    }
}

void World::CreateBehaviour(Behaviour& behaviour) {
    // Set before the call, so that switching the object off and on inside OnCreate does not create
    // it again.
    behaviour.created_ = true;
    behaviour.OnCreate();
}

// The lists are filled before OnEnable, so a behaviour that switches itself off there is found and
// taken out again. It is queued for a start step until it has had one, so OnFirstEnable runs once
// in its life.
void World::EnableBehaviour(Behaviour& behaviour) {
    behaviour.live_ = true;
    behaviour.tickSlot_ = ticking_.size();
    ticking_.push_back(&behaviour);
    if (!behaviour.started_) pendingStart_.push_back(&behaviour);
    behaviour.OnEnable();
}

void World::DisableBehaviour(Behaviour& behaviour) {
    behaviour.live_ = false;
    if (behaviour.tickSlot_ < ticking_.size() && ticking_[behaviour.tickSlot_] == &behaviour) {
        // Nulled instead of erased, because RunFrameSteps may be walking the list; EndOfFrame
        // closes the gap.
        ticking_[behaviour.tickSlot_] = nullptr;
        ++tickingNulls_;
    }
    behaviour.tickSlot_ = static_cast<std::size_t>(-1);
    // Switched off before its start step, it loses its place and is queued anew when next enabled.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    behaviour.OnDisable();
}

// The list that owns the object: its parent's children, the kept roots or the scene's roots.
std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& object) {
    if (object.parent_ != nullptr) return object.parent_->children_;
    return object.kept_ ? keptRoots_ : sceneRoots_;
}

void World::DeleteObject(GameObject& object) {
    // Must come first, as the erase below frees the object and its whole subtree.
    ForgetSubtree(object);
    auto& siblings = SiblingsOf(object);
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(),
                       [&object](const std::unique_ptr<GameObject>& entry) { return entry.get() == &object; }),
        siblings.end());
}

// Runs the destruction steps and drops the world's pointers to the subtree, but frees nothing; the
// caller does that afterwards. A parent's OnDestroy runs before its children's.
void World::ForgetSubtree(GameObject& object) {
    ++objectChanges_;
    // Switches off the whole subtree at once, so the calls for the children find them inactive and
    // skip this.
    if (object.activeInHierarchy_) DeactivateSubtree(object);
    for (auto& component : object.components_) {
        Behaviour* behaviour = component->AsBehaviour();
        if (behaviour == nullptr) continue;
        scheduler_.StopAll(*behaviour);
        if (behaviour->created_) behaviour->OnDestroy();
        // A sequence started by OnDestroy would outlive its owner.
        scheduler_.StopAll(*behaviour);
    }
    for (auto& child : object.children_) ForgetSubtree(*child);
    for (auto& component : object.components_) {
        if (Selectable* control = component->AsSelectable()) {
            // A waiting tap or the highlight could otherwise still point at the control after it
            // is freed.
            input_.Forget(*control);
            if (focused_ == control) focused_ = nullptr;
        }
        component->Detached();
    }
    // Nulled in place, since EndOfFrame may be in the middle of walking this queue.
    std::replace(destroyQueue_.begin(), destroyQueue_.end(), &object, static_cast<GameObject*>(nullptr));
    std::replace(awaitingCreation_.begin(), awaitingCreation_.end(), &object, static_cast<GameObject*>(nullptr));
}

// --- lookups ---------------------------------------------------------------------------

namespace {
template <class Match>
GameObject* FindActive(const std::vector<std::unique_ptr<GameObject>>& roots, const Match& match);

template <class Match>
GameObject* FindActiveIn(GameObject& object, const Match& match) {
    // An inactive object hides its children as well. The object itself is tried before them, depth
    // first.
    if (!object.activeInHierarchy()) return nullptr;
    if (match(object)) return &object;
    for (std::size_t index = 0; index < object.ChildCount(); ++index) {
        if (GameObject* found = FindActiveIn(object.Child(index), match)) return found;
    }
    return nullptr;
}

template <class Match>
GameObject* FindActive(const std::vector<std::unique_ptr<GameObject>>& roots, const Match& match) {
    for (const auto& root : roots) {
        if (GameObject* found = FindActiveIn(*root, match)) return found;
    }
    return nullptr;
}

// `keepGoing` is shared by the whole walk: once a visit returns false, no further object is
// visited, under this root or the next.
void VisitActiveIn(GameObject& object, const std::function<bool(GameObject&)>& visit, bool& keepGoing) {
    if (!keepGoing || !object.activeInHierarchy()) return;
    keepGoing = visit(object);
    for (std::size_t index = 0; keepGoing && index < object.ChildCount(); ++index) {
        VisitActiveIn(object.Child(index), visit, keepGoing);
    }
}
}  // namespace

// Kept objects are searched before the scene's, so a kept one wins when names are equal. Inactive
// objects are not found.
GameObject* World::Find(std::string_view name) const {
    const auto match = [name](const GameObject& object) { return object.name == name; };
    if (GameObject* found = FindActive(keptRoots_, match)) return found;
    return FindActive(sceneRoots_, match);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const auto match = [tag](const GameObject& object) { return object.tag == tag; };
    if (GameObject* found = FindActive(keptRoots_, match)) return found;
    return FindActive(sceneRoots_, match);
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    VisitActive([&](GameObject& object) {
        if (object.tag == tag) out.push_back(&object);
        return true;
    });
}

void World::VisitActive(const std::function<bool(GameObject&)>& visit) const {
    bool keepGoing = true;
    for (const auto& root : keptRoots_) VisitActiveIn(*root, visit, keepGoing);
    for (const auto& root : sceneRoots_) VisitActiveIn(*root, visit, keepGoing);
}

// Unlike VisitActive, this hands over inactive roots too and leaves that test to the caller.
void World::ForEachRoot(const std::function<void(GameObject&)>& visit) const {
    for (const auto& root : keptRoots_) visit(*root);
    for (const auto& root : sceneRoots_) visit(*root);
}

// --- ray casts and cameras -------------------------------------------------------------

std::optional<RayHit> World::RayCast(Vec2 origin, Vec2 direction, float length) const {
    const Vec2 unit = direction.Normalized();
    if (length <= 0.0f || (unit.x == 0.0f && unit.y == 0.0f)) return std::nullopt;
    // The list of enabled, active boxes is built again only when colliderChanges_ has moved on
    // since the last cast.
    if (castableAt_ != colliderChanges_) {
        castable_.clear();
        if (castable_.capacity() < colliders_.size()) castable_.reserve(colliders_.size());
        for (BoxCollider* collider : colliders_) {
            if (collider->enabled() && collider->gameObject().activeInHierarchy()) castable_.push_back(collider);
        }
        castableAt_ = colliderChanges_;
    }
    std::optional<RayHit> nearest;
    for (BoxCollider* collider : castable_) {
        const GameObject& object = collider->gameObject();
        // The layer is not part of the cached list's filter, so it is read at each cast.
        if (!collider->enabled() || !object.activeInHierarchy() || object.layer == Layer::IgnoreRaycast) {
            continue;
        }
        // Most boxes on the field are nowhere near the ray: those are passed over before
        // their bounds are worked out (a turning enemy's change every frame).
        if (collider->SurelyMissedBy(origin, unit, length)) continue;
        const BoxCollider::Bounds bounds = collider->WorldBounds();
        // Slab test: the distances at which the ray enters and leaves the box.
        float enter = 0.0f;
        // Example: from (0, 0) along (1, 0) with length 10, a box of x 3 to 5 and y -1 to 1 gives
        // enter 3 and leave 5, a hit at distance 3. From inside a box, enter stays 0 and the hit
        // is at the origin.
        float leave = length;
        bool missed = false;
        const float originAxis[2] = {origin.x, origin.y};
        const float unitAxis[2] = {unit.x, unit.y};
        const float minAxis[2] = {bounds.min.x, bounds.min.y};
        const float maxAxis[2] = {bounds.max.x, bounds.max.y};
        for (int axis = 0; axis < 2 && !missed; ++axis) {
            // Parallel to this axis there is no crossing to work out: the origin is between the
            // two sides, edges included, or the box is missed.
            if (unitAxis[axis] == 0.0f) {
                missed = originAxis[axis] < minAxis[axis] || originAxis[axis] > maxAxis[axis];
                continue;
            }
            float near = (minAxis[axis] - originAxis[axis]) / unitAxis[axis];
            float far = (maxAxis[axis] - originAxis[axis]) / unitAxis[axis];
            // Going towards smaller values, the ray meets the far side first.
            if (near > far) std::swap(near, far);
            enter = std::max(enter, near);
            leave = std::min(leave, far);
            missed = enter > leave;
        }
        // A box that only begins at the ray's very end is not reached.
        if (missed || enter >= length) continue;
        // At equal distances the box that comes first in the list stays.
        if (!nearest || enter < nearest->distance) {
            nearest = RayHit{collider, const_cast<GameObject*>(&object), enter, origin + unit * enter};
        }
    }
    return nearest;
}

// Stores the counter with the result, so the answer, even a null one, can be reused until
// cameraChanges_ moves on.
Camera* World::FindMainCameraAgain() const {
    mainCameraAt_ = cameraChanges_;
    mainCamera_ = FindMainCamera();
    return mainCamera_;
}

// An active camera on an object of that name wins wherever it is in the list; otherwise the first
// active one serves, and nullptr means there is none.
Camera* World::FindMainCamera() const {
    constexpr std::string_view kMainCamera = "Main Camera";
    Camera* fallback = nullptr;
    for (Camera* camera : cameras_) {
        const GameObject& object = camera->gameObject();
        if (!camera->enabled() || !object.activeInHierarchy()) continue;
        if (object.name == kMainCamera) return camera;
        if (fallback == nullptr) fallback = camera;
    }
    return fallback;
}

}  // namespace engine
