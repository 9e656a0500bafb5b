#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/Time.h"

namespace engine {

class AudioDevice;
class Behaviour;
class BoxCollider;
class Camera;
class Selectable;

// A template is a named builder of an object tree; `World::Instantiate` makes a copy.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

struct RayHit {
    BoxCollider* collider = nullptr;
    GameObject* object = nullptr;
    float distance = 0.0f;
    Vec2 point{};
};

// A background scene load. `progress` climbs to 0.9 while the scene is prepared; the
// scene replaces the current one at the end of the frame that reaches 0.9, after
// which `isDone` is true and `progress` is 1.
struct LoadOperation {
    int buildIndex = -1;
    float progress = 0.0f;
    bool isDone = false;
};

// The engine's runtime: the objects of the current scene and those kept across loads,
// the clocks, the timed sequences, the colliders, input and audio.
class World final {
public:
    using SceneBuilder = std::function<void(World&)>;

    explicit World(ScreenSize screen = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- the frame -----------------------------------------------------------------
    // Runs one frame covering `realSeconds` of real time. The order, every frame:
    //   1. clocks: real frame time, and scaled frame time = real × time scale (the
    //      scale as it stands at the start of the frame);
    //   2. input: keys that went down become visible to `input().KeyDown`; queued
    //      taps reach their buttons and toggles (their operations run here), until
    //      one of them starts a scene change;
    //   3. first-switch-on steps of behaviours enabled since the last frame;
    //   4. per-frame steps of every active, enabled behaviour;
    //   5. resumption of timed sequences whose waits have ended, in start order;
    //   6. end of frame: destruction of objects marked for it, then the scene
    //      replacement of a pending load (old objects unloaded, new scene created);
    //   7. drawing, by the caller (`SceneRenderer`) once this returns.
    void Step(double realSeconds);

    const Time& time() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale; }
    double timeScale() const { return time_.timeScale; }
    // How much larger than asked every text is drawn (each still fitted into its
    // box); only the drawing reads it.
    void SetTextScale(float scale) { textScale_ = scale; }
    float textScale() const { return textScale_; }
    float DeltaTime() const { return static_cast<float>(time_.deltaTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(time_.unscaledDeltaTime); }

    // --- scenes ----------------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const;
    // Builds a scene now (start-up only: before the first frame).
    void LoadSceneNow(int buildIndex);
    // One scene change at a time: from the first of these calls until its scene is
    // built, a second one is refused (it returns the change under way) and no control
    // can be pressed, so that a tap during a load goes nowhere.
    // Replaces the scene at the end of the current frame.
    void LoadScene(int buildIndex);
    // Prepares the scene over a few frames, then replaces the current one.
    const LoadOperation& LoadSceneAsync(int buildIndex);
    // A scene change has been asked for and its scene is not built yet.
    bool SceneChanging() const { return pendingScene_ >= 0 || asyncLoading_; }
    int activeSceneIndex() const { return activeScene_; }
    // How many scenes have been built so far: a reload of the same scene counts too.
    std::uint64_t scenesBuilt() const { return scenesBuilt_; }
    // How many times an object was made, deleted, switched on or off or given a
    // component so far (scene loads and unloads included): while it stays the same,
    // an object found earlier still exists, is still on or off, and has the same
    // components.
    std::uint64_t objectChanges() const { return objectChanges_; }
    const std::string& activeSceneName() const;
    // The object (a root) survives later scene loads.
    void KeepAcrossLoads(GameObject& object);

    // --- objects ---------------------------------------------------------------------
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of the template under `parent` (or at the root) and, if it is
    // switched on, runs its creation and enable steps inside this call.
    GameObject& Instantiate(const Template& objectTemplate, GameObject* parent = nullptr);
    // Marks the object for destruction at the end of the frame.
    void Destroy(GameObject& object);

    // Lookups see switched-on objects only (kept objects first, then the scene's).
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitActive([&found](GameObject& object) {
            if (found == nullptr) found = object.Get<T>();
            return found == nullptr;
        });
        return found;
    }
    // Calls `visit` for every switched-on object, depth-first, until it returns false.
    void VisitActive(const std::function<bool(GameObject&)>& visit) const;
    // Every root: kept objects first, then the scene's, switched on or not.
    void ForEachRoot(const std::function<void(GameObject&)>& visit) const;

    // --- collision ---------------------------------------------------------------------
    // The nearest enabled collider on a switched-on object, not on the ray-ignoring
    // layer, that the ray enters at a distance below `length`. A ray that starts
    // inside a collider hits it at distance 0.
    std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float length) const;

    // --- services --------------------------------------------------------------------
    SequenceScheduler& sequences() { return scheduler_; }
    const SequenceScheduler& sequences() const { return scheduler_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    AudioDevice& audio() { return *audio_; }
    const AudioDevice& audio() const { return *audio_; }
    void SetAudioDevice(AudioDevice* device);
    // The field's size in pixels: what the play's logic reads as the screen.
    ScreenSize screen() const { return screen_; }
    // The field's width over its height (what every enemy asks each frame), kept with
    // the screen; 0 while the field has no height.
    float ScreenAspect() const { return screenAspect_; }
    // A screen that is the whole window, with no insets (headless runs, tests).
    void SetScreen(ScreenSize screen);
    // The window drawn on, with the field inside it: the screen becomes the field's
    // size. Only drawing and taps read the rest, never the play's logic.
    void SetWindow(const WindowLayout& window);
    const WindowLayout& window() const { return window_; }

    // Registries kept by components as they are attached and deleted.
    const std::vector<BoxCollider*>& colliders() const { return colliders_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Asked by every enemy every frame: the answer is kept until a camera or what is
    // switched on changes (objects keep the names they were made with).
    Camera* MainCamera() const { return mainCameraAt_ == cameraChanges_ ? mainCamera_ : FindMainCameraAgain(); }

    // Runs a button's operation or flips a toggle if a finger could: switched on,
    // interactable and enabled, with no scene change under way. Returns false (doing
    // nothing) otherwise.
    bool Press(Selectable& control);
    // The same between two frames, from outside the game's input; the input listener
    // hears it (a recording must tell it again before the same frame).
    bool PressBetweenFrames(Selectable& control);
    // The control a gamepad has highlighted, while it can still be pressed.
    const Selectable* Focused() const;

    // Who hears each frame's keys and pressed controls (nullptr: nobody).
    void SetInputListener(InputListener* listener) { inputListener_ = listener; }

private:
    friend class Behaviour;
    friend class Component;
    friend class GameObject;
    friend class BoxCollider;
    friend class Camera;

    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };

    void Adopt(GameObject& object);
    void Awaken();
    void ActivateSubtree(GameObject& object);
    void DeactivateSubtree(GameObject& object);
    void SetActiveFlags(GameObject& object, bool parentActive);
    void RunEnableSteps(GameObject& object);
    void RunDisableSteps(GameObject& object);
    void CreateBehaviour(Behaviour& behaviour);
    void EnableBehaviour(Behaviour& behaviour);
    void DisableBehaviour(Behaviour& behaviour);
    void BehaviourAttached(Behaviour& behaviour);
    void RunStartSteps();
    void RunFrameSteps();
    void EndOfFrame();
    void DeleteObject(GameObject& object);
    void ForgetSubtree(GameObject& object);
    void UnloadScene();
    void BuildScene(int buildIndex);
    void DispatchTaps();
    void DispatchPad();
    Camera* FindMainCamera() const;
    Camera* FindMainCameraAgain() const;
    static bool Pressable(const Selectable& control);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

    ScreenSize screen_;
    float screenAspect_ = 0.0f;
    WindowLayout window_;
    float textScale_ = 1.0f;
    Time time_;
    SequenceScheduler scheduler_;
    Input input_;
    InputListener* inputListener_ = nullptr;
    std::unique_ptr<AudioDevice> silentAudio_;
    AudioDevice* audio_;

    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    std::uint64_t scenesBuilt_ = 0;
    std::uint64_t objectChanges_ = 0;
    int pendingScene_ = -1;
    LoadOperation loadOperation_;
    bool asyncLoading_ = false;
    int asyncFramesLeft_ = 0;

    std::vector<std::unique_ptr<GameObject>> keptRoots_;
    std::vector<std::unique_ptr<GameObject>> sceneRoots_;

    int deferDepth_ = 0;
    std::vector<GameObject*> awaitingCreation_;
    std::vector<Behaviour*> ticking_;
    std::size_t tickingNulls_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Input::Tap> frameTaps_;  // this frame's taps, taken from the input queue
    std::vector<PadCommand> framePad_;   // this frame's gamepad menu moves and presses
    Selectable* focused_ = nullptr;      // the control a gamepad has highlighted

    std::vector<BoxCollider*> colliders_;
    // The colliders a ray can meet (enabled, on switched-on objects), in the order of
    // `colliders_`, made again at the first cast after `colliderChanges_` moved: a
    // collider made or deleted, enabled or disabled, or any object switched on or off.
    std::uint64_t colliderChanges_ = 0;
    mutable std::uint64_t castableAt_ = ~std::uint64_t{0};
    mutable std::vector<BoxCollider*> castable_;
    std::vector<Camera*> cameras_;
    // The camera `MainCamera` gave, while `cameraChanges_` stays where it was then (a
    // camera made, deleted, enabled or disabled, or any object switched on or off).
    std::uint64_t cameraChanges_ = 0;
    mutable std::uint64_t mainCameraAt_ = ~std::uint64_t{0};
    mutable Camera* mainCamera_ = nullptr;
};

}  // namespace engine
