#pragma once
// The World outlives scenes: it holds time, input, the random generator, the debug log, the
// stored settings and the outside services, and runs the frame loop of the current scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Config.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/render/DrawOrder.h"

namespace engine {

class Camera;
class Component;
class Scene;

/// What a World runs on. Empty members get local defaults (memory store, in-memory
/// analytics, local SDK, recording web opener, log to standard error).
struct Platform {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<SocialSdk> social;
    std::unique_ptr<WebOpener> web;
    std::unique_ptr<Log> log;
    std::uint64_t seed = 1;
    /// The player's comfort settings (sound, speed, hints seen...), kept apart from the
    /// progress; empty: in memory only.
    std::unique_ptr<SettingsStore> preferences;
};

class World;

/// Told of every frame just before it runs, with the input it is about to see (a recording
/// of a run writes it down). It must not change the World.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void beforeFrame(const World& world, float dt) = 0;
};

class World {
  public:
    explicit World(Platform platform = {});
    ~World();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    Log& log() { return *log_; }
    SettingsStore& settings() { return *settings_; }
    Analytics& analytics() { return *analytics_; }
    SocialSdk& social() { return *social_; }
    WebOpener& web() { return *web_; }
    Config& config() { return config_; }
    /// The player's preferences: not progress, never reset with a save.
    SettingsStore& preferences() { return *preferences_; }
    /// The game's typed facts and their listeners; see engine/EventBus.h.
    EventBus& events() { return events_; }
    /// Puts `settings` and `preferences` in place of the stores given at construction, for a
    /// program that opens its save only once the first scene has built. Only before any scene
    /// has started (a scene's builder may call it): a running scene has read the old stores.
    void replaceStores(std::unique_ptr<SettingsStore> settings,
                       std::unique_ptr<SettingsStore> preferences);

    // --- scenes ---------------------------------------------------------------------------
    /// Builds a scene by name (the loader, or a test's code). The World calls it at load and
    /// at every reload; it fills the given Scene and the World then starts it.
    using SceneBuilder = std::function<void(Scene&)>;
    void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    /// Discards the current scene (if any) and builds and starts `name` now. Called during a
    /// frame or from inside a moment or listener it waits for the reload step of the frame
    /// (the next one, outside a frame), so the scene is never pulled from under running code. A
    /// builder that throws leaves the running scene (if any) as it was and the exception goes to
    /// the caller.
    void loadScene(const std::string& name);
    /// Asks for a reload of the active scene by its name at the end of this frame.
    void requestReload() { reloadRequested_ = true; }
    bool hasScene() const { return scene_ != nullptr; }
    Scene& scene() const;
    /// The scene's main camera (the first active Camera), or nullptr.
    Camera* mainCamera() const;

    // --- screen ---------------------------------------------------------------------------
    /// The game viewport in pixels (the front end sets it; headless keeps 1080 x 1920).
    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }
    /// Screen pixels per reference pixel of a screen canvas.
    float canvasScale() const;
    Vec2 canvasToScreen(Vec2 canvas) const;
    Vec2 screenToCanvas(Vec2 screen) const;
    /// A button became active in the scene (Button calls it): a press already under way
    /// clicks nothing when it lifts, since what it was aimed at may now lie under something new.
    void noteButtonShown() { lastButtonShownFrame_ = time_.frameCount(); }

    // --- presentation ---------------------------------------------------------------------
    /// The strength of every scene's punches and flashes (Tweens::setStrength), kept across
    /// reloads: 1 in full; the program lowers it when the player asks for calmer effects.
    void setEffectStrength(float strength);
    float effectStrength() const { return effectStrength_; }
    /// What the scene shows, bottom to top (engine/render/DrawOrder.h), for the front end to
    /// draw: decided once per frame, when first asked for after it (or after a load). The
    /// pointer step hit-tests the same order, read afresh when a press comes.
    const DrawOrder& drawOrder();

    // --- the frame loop -------------------------------------------------------------------
    /// Runs one frame of `dt` unscaled seconds (engine/README.md lists the order).
    void frame(float dt);
    /// The one observer of every frame, or nullptr; it must outlive its frames.
    void setFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }
    /// Runs `frames` frames of `dt` each.
    void run(int frames, float dt = 1.0f / 60);

    // --- the failure convention -----------------------------------------------------------
    /// Runs `op` for `who`; an EngineError (or any std::exception, std::out_of_range
    /// included) becomes one warning line "<behaviour type> on <object path>: <moment>:
    /// <what>" and the rest of `op` is skipped.
    template <class F>
    void guarded(const Component* who, const char* moment, F&& op) {
        DepthScope inside(momentDepth_);
        try {
            op();
        } catch (const std::exception& e) {
            reportFailure(who, moment, e);
        }
    }
    void reportFailure(const Component* who, const char* moment, const std::exception& e);

    // --- routines (used by Component) -----------------------------------------------------
    void adoptRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;

  private:
    struct Scheduler;
    struct DepthScope {
        int& depth;
        explicit DepthScope(int& d) : depth(d) { ++depth; }
        ~DepthScope() { --depth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;
    };
    void runPhysicsTicks();
    void runPointer();
    void runFirstFrames();
    void runFrameTicks();
    void runPhysicsTick();
    void runRoutines();
    void runEffects(float dt);
    void loadNow(const std::string& name);
    void discardScene();

    Time time_;
    Config config_;
    Input input_;
    FrameObserver* frameObserver_ = nullptr;
    Random random_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<WebOpener> web_;
    std::unique_ptr<SettingsStore> preferences_;
    EventBus events_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Scene> scene_;
    SceneBuilder builder_;
    std::string sceneName_;
    bool reloadRequested_ = false;
    std::string pendingScene_;  // loadScene() called during a frame: loaded at its end
    bool inFrame_ = false;
    int momentDepth_ = 0;  // guarded() calls under way
    Vec2 screen_{1080, 1920};
    float effectStrength_ = 1;
    ObjectRef pointerTarget_;              // the object the pointer press went to
    ObjectRef pressedButton_;              // the button the pointer press went to
    long long pressFrame_ = 0;             // the frame the pointer press went down in
    long long lastButtonShownFrame_ = -1;  // the last frame a button became active in
    DrawOrder drawOrder_;
    bool drawOrderFresh_ = false;  // built since the last frame or load
};

}  // namespace engine
