/*
 * Drives the scene frame by frame: the clocks advance first, then come first-frame moments,
 * physics ticks, the pointer, frame moments, routines, tweens and effects, and last the removal of
 * destroyed objects. Moments such as onFrame run through guarded(), which turns an exception into
 * a warning and counts nesting; loadScene() reads that count and inFrame_ to choose between
 * loading now and leaving it to the end of a frame. Whatever belongs to a scene, routines
 * included, ends in discardScene(), while clocks, stores and services stay.
 */
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Waits compare game times that are sums of float frame lengths.
constexpr double kTimeEpsilon = 1e-5;
constexpr std::size_t kNotRunning = std::numeric_limits<std::size_t>::max();

}  // namespace

// Owns the suspended coroutine frames. An entry with an empty handle is dead but keeps its slot
// until runRoutines() sweeps the list, so indices stay valid while a routine is being resumed.
struct World::Scheduler {
    struct Entry {
        Component* owner;
        Routine::Handle handle;
        RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
        double wakeTime = 0;
        long long wakeFrame = 0;
        bool cancelled = false;  // stopped while it was running; freed once it suspends
    };
    std::vector<Entry> entries;
    std::size_t running = kNotRunning;

    /// Every wait is checked from the next frame on, whatever its length.
    void schedule(Entry& e, RoutineWait wait, const Time& time) {
        e.kind = wait.kind;
        e.wakeFrame = time.frameCount() + 1;
        // A wait of 0.5 seconds made in frame 10 at time 2.0 gets wakeFrame 11 and wakeTime 2.5; a
        // negative length counts as zero.
        e.wakeTime = time.nowPrecise() + std::max(0.0f, wait.seconds);
    }
    static bool due(const Entry& e, const Time& time) {
        if (time.frameCount() < e.wakeFrame) return false;
        // With a wakeTime of 2.5, a clock that has only summed up to 2.499995 is due already;
        // without the slack the wait would last a frame longer.
        return e.kind != RoutineWait::Kind::Seconds ||
               time.nowPrecise() + kTimeEpsilon >= e.wakeTime;
    }
    void destroyAll() {
        for (auto& e : entries)
            if (e.handle) e.handle.destroy();
        entries.clear();
    }
};

World::World(Platform platform)
    : random_(platform.seed),
      log_(platform.log ? std::move(platform.log) : std::make_unique<Log>()),
      settings_(platform.settings ? std::move(platform.settings) : std::make_unique<MemoryStore>()),
      analytics_(platform.analytics ? std::move(platform.analytics)
                                    : std::make_unique<LocalAnalytics>()),
      social_(platform.social ? std::move(platform.social) : std::make_unique<LocalSocialSdk>()),
      web_(platform.web ? std::move(platform.web) : std::make_unique<RecordingWebOpener>()),
      preferences_(platform.preferences ? std::move(platform.preferences)
                                        : std::make_unique<MemoryStore>()),
      events_(*log_),
      scheduler_(std::make_unique<Scheduler>()) {
    // Repeated warnings are counted per second of the run, not of the machine.
    log_->setClock([this] { return time_.unscaledTime(); });
}

// The Scheduler has no destructor that frees its coroutine frames, so without this call they would
// leak.
World::~World() {
    discardScene();
}

void World::replaceStores(std::unique_ptr<SettingsStore> settings,
                          std::unique_ptr<SettingsStore> preferences) {
    if (scene_) throw EngineError("the stores can be replaced only before the first scene");
    settings_ = std::move(settings);
    preferences_ = std::move(preferences);
}

// --- scenes ----------------------------------------------------------------------------------

Scene& World::scene() const {
    if (!scene_) throw MissingReference("no scene is loaded");
    return *scene_;
}

void World::loadScene(const std::string& name) {
    // Discarding the scene under a running moment would pull it from under its own feet.
    if (inFrame_ || momentDepth_ > 0) {
        // A second request overwrites the first. requestReload() sets just the flag, so it does
        // not cancel a named load already waiting.
        pendingScene_ = name;
        reloadRequested_ = true;
        return;
    }
    loadNow(name);
}

void World::loadNow(const std::string& name) {
    // Built before the running scene goes: a refused one throws here, and the running scene
    // plays on as if nothing had been asked.
    auto scene = std::make_unique<Scene>(*this, name);
    // scene() still gives the old scene here, or throws on the first load, so a builder must work
    // on the Scene it is handed.
    if (builder_) builder_(*scene);
    discardScene();
    sceneName_ = name;
    scene_ = std::move(scene);
    scene_->start();
}

void World::discardScene() {
    if (scene_) scene_->deactivateAll();
    scene_.reset();
    // The scene's components are gone by now, so locals in the coroutine frames must not reach for
    // them as they are destroyed.
    scheduler_->destroyAll();
    pointerTarget_.reset();
    pressedButton_.reset();
    drawOrder_.clear();
    drawOrderFresh_ = false;
}

const DrawOrder& World::drawOrder() {
    if (!drawOrderFresh_) {
        if (scene_)
            drawOrder_.rebuild(*scene_);
        else
            drawOrder_.clear();
        drawOrderFresh_ = true;
    }
    return drawOrder_;
}

void World::setEffectStrength(float strength) {
    effectStrength_ = strength;
    if (scene_) scene_->tweens().setStrength(strength);
}

Camera* World::mainCamera() const {
    if (!scene_) return nullptr;
    const auto& cameras = scene_->cameras_;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (auto* camera = static_cast<Camera*>(cameras[i]))
            if (camera->enabled() && camera->object().activeInScene()) return camera;
    return nullptr;
}

// --- screen ----------------------------------------------------------------------------------

float World::canvasScale() const {
    // The smaller ratio wins, so the whole canvas fits: with 1 across and 1.25 down the scale is
    // 1, and the spare height becomes equal margins above and below.
    return std::min(screen_.x / Canvas::kReferenceWidth, screen_.y / Canvas::kReferenceHeight);
}

// A screen whose shape is not exactly 9:16 shows the canvas centred.
Vec2 World::canvasToScreen(Vec2 canvas) const {
    float s = canvasScale();
    Vec2 margin{(screen_.x - Canvas::kReferenceWidth * s) / 2,
                (screen_.y - Canvas::kReferenceHeight * s) / 2};
    return margin + canvas * s;
}

Vec2 World::screenToCanvas(Vec2 screen) const {
    float s = canvasScale();
    if (s <= 0) return {};
    Vec2 margin{(screen_.x - Canvas::kReferenceWidth * s) / 2,
                (screen_.y - Canvas::kReferenceHeight * s) / 2};
    // Undoes canvasToScreen(): with scale 0.5 and margin 20, canvas 100 lies at screen 70, and (70
    // - 20) * 2 gives 100 again.
    return (screen - margin) * (1 / s);
}

// --- the frame loop --------------------------------------------------------------------------

void World::run(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        frame(dt);
}

void World::frame(float dt) {
    if (frameObserver_) frameObserver_->beforeFrame(*this, dt);
    dt = std::max(0.0f, dt);
    // Clears the flag even when an exception leaves the block; left set, it would make loadScene()
    // defer calls made outside a frame.
    struct FrameScope {
        bool& flag;
        explicit FrameScope(bool& f) : flag(f) { flag = true; }
        ~FrameScope() { flag = false; }
    };
    {
        FrameScope scope(inFrame_);
        time_.frameCount_ += 1;
        time_.unscaledFrameTime_ = dt;
        time_.unscaledTime_ += dt;
        // With a time scale of 0 the game time stands still, and waits in seconds with it, while
        // routines waiting for the next frame go on because the frame count still rises.
        time_.frameTime_ = dt * time_.timeScale_;
        time_.gameTime_ += time_.frameTime_;
        if (scene_) {
            runFirstFrames();
            runPhysicsTicks();
            runPointer();
            // A press may have created behaviours; this starts them in time for runFrameTicks(),
            // which skips those not started.
            runFirstFrames();
            runFrameTicks();
            runRoutines();
            scene_->tweens().update(time_.frameTime_);
            runEffects(time_.frameTime_);
            scene_->processDestructions();
            scene_->compact();
        }
    }
    log_->sayDueRepeats();
    if (reloadRequested_) {
        // Flag and name are cleared before the load, so a builder that throws is not tried again
        // next frame, and a request deferred while the new scene starts is kept.
        reloadRequested_ = false;
        std::string name = pendingScene_.empty() ? sceneName_ : pendingScene_;
        pendingScene_.clear();
        loadNow(name);
    }
    input_.endFrame();
    drawOrderFresh_ = false;
}

// The waiting list holds the behaviours created and not started yet, in scene order. The walk
// goes by registration number, as a walk of every behaviour would: a moment may create one
// registered earlier (an object set active), which joins at its place and is reached if the
// walk has not passed it; behaviours registered during the walk wait for the next one.
void World::runFirstFrames() {
    auto& list = scene_->awaitingFirstFrame_;
    const std::uint64_t registeredBefore = scene_->nextSerial_;
    for (std::size_t i = 0; i < list.size() && list.serialAt(i) < registeredBefore;) {
        Component* c = list[i];
        const std::uint64_t serial = list.serialAt(i);
        if (c && c->object().activeInScene()) {
            // Marked before the moment runs, so a behaviour whose onFirstFrame throws is not tried
            // again.
            c->started_ = true;
            scene_->markStarted(i);
            const std::size_t size = list.size();
            guarded(c, "onFirstFrame", [c] { c->onFirstFrame(); });
            // A changed size means the entries may have shifted. If serial 3 joins ahead of serial
            // 7 at index 2, 7 moves to index 3, and the walk must resume after 7 rather than at
            // index 3.
            if (list.size() != size) {
                i = list.indexAfter(serial);
                continue;
            }
        }
        ++i;
    }
    list.compact();
}

void World::runFrameTicks() {
    auto& list = scene_->frameTicked_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->object().activeInScene()) continue;
        guarded(c, "onFrame", [c] { c->onFrame(); });
    }
}

void World::runPhysicsTicks() {
    constexpr double tick = Time::kPhysicsTick;
    time_.tickAccumulator_ += time_.frameTime_;
    int ticks = 0;
    // A frame 2.5 ticks long runs two and carries half a tick over. The 1e-9 lets a sum that
    // rounding left just short of a tick count as a whole one.
    while (time_.tickAccumulator_ + 1e-9 >= tick && ticks < Time::kMaxTicksPerFrame) {
        time_.tickAccumulator_ -= tick;
        ++ticks;
        runPhysicsTick();
    }
    // Time beyond the cap is dropped rather than owed to later frames.
    if (time_.tickAccumulator_ >= tick)
        time_.tickAccumulator_ = std::fmod(time_.tickAccumulator_, tick);
}

namespace {

void deliverContact(World& world, GameObject& object, Collider& other) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        world.guarded(c, "onContactBegin", [c, &other] { c->onContactBegin(other); });
    }
}

}  // namespace

void World::runPhysicsTick() {
    runFirstFrames();
    float frameTime = time_.frameTime_;
    time_.frameTime_ = Time::kPhysicsTick;  // what a tick moment sees as the step it is in
    auto& list = scene_->physicsTicked_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->object().activeInScene()) continue;
        guarded(c, "onPhysicsTick", [c] { c->onPhysicsTick(); });
    }
    PhysicsWorld& physics = scene_->physics();
    // The contacts come back as a list, so handlers run after the step has finished and may change
    // colliders or destroy objects.
    std::vector<PhysicsWorld::Contact> contacts = physics.step(Time::kPhysicsTick);
    for (const std::string& line : physics.takeRefused())
        log_->warn(line);
    for (const auto& contact : contacts) {
        // A moment of an earlier contact (or of A's side) may have switched either one off.
        auto live = [&] {
            // The object references are tested first, because the collider pointers may be
            // followed only while both objects still exist.
            return contact.objectA.valid() && contact.objectB.valid() &&
                   physics.isLive(*contact.a) && physics.isLive(*contact.b);
        };
        if (!live()) continue;
        deliverContact(*this, contact.objectA.get(), *contact.b);
        if (!live()) continue;
        deliverContact(*this, contact.objectB.get(), *contact.a);
    }
    // Objects destroyed during this tick go now, so they take no part in the next tick of the same
    // frame.
    scene_->processDestructions();
    time_.frameTime_ = frameTime;
}

void World::runEffects(float dt) {
    auto& list = scene_->effects_;
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (auto* effect = static_cast<ParticleEffect*>(list[i]))
            if (effect->object().activeInScene()) effect->simulate(dt);
}

// --- the failure convention ------------------------------------------------------------------

void World::reportFailure(const Component* who, const char* moment, const std::exception& e) {
    std::string line;
    if (who) {
        line = who->typeName();
        if (who->attached()) line += " on " + who->object().path();
        line += ": ";
    }
    line += moment;
    line += ": ";
    line += e.what();
    log_->warn(line);
}

// --- routines --------------------------------------------------------------------------------

namespace {

void reportRoutineError(World& world, Component& owner, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        world.reportFailure(&owner, "routine", e);
    } catch (...) {
        world.reportFailure(&owner, "routine", std::runtime_error("unknown failure"));
    }
}

}  // namespace

void World::adoptRoutine(Component& owner, Routine routine) {
    // From here the coroutine frame is this function's to free: a live handle is either destroyed
    // below or passed on to the scheduler.
    Routine::Handle h = routine.release();
    if (!h) return;
    if (h.done()) {
        // The error lives in the promise, inside the coroutine frame, so it has to be reported
        // before destroy().
        if (h.promise().error) reportRoutineError(*this, owner, h.promise().error);
        h.destroy();
        return;
    }
    if (!owner.attached() || !owner.object().activeInScene()) {
        h.destroy();
        reportFailure(&owner, "routine", EngineError("started on an inactive object"));
        return;
    }
    Scheduler::Entry e{&owner, h};
    scheduler_->schedule(e, h.promise().wait, time_);
    scheduler_->entries.push_back(e);
}

void World::stopRoutines(const Component& owner) {
    auto& entries = scheduler_->entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        if (e.owner != &owner || !e.handle || e.cancelled) continue;
        // Never free a frame from inside its own resume: it is freed when it suspends.
        if (i == scheduler_->running) {
            e.cancelled = true;
        } else {
            e.handle.destroy();
            // The slot is emptied, not erased, since runRoutines() may be walking the list by
            // index.
            e.handle = {};
        }
    }
}

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(scheduler_->entries.begin(), scheduler_->entries.end(),
                      [](const Scheduler::Entry& e) { return e.handle && !e.cancelled; }));
}

void World::runRoutines() {
    auto& entries = scheduler_->entries;
    // By index: a resume may start routines (appended, due next frame) or stop others.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].handle || entries[i].cancelled || !Scheduler::due(entries[i], time_))
            continue;
        Component* owner = entries[i].owner;
        // Copied out because a routine started during the resume may make the vector reallocate; a
        // reference to the entry is taken only afterwards.
        Routine::Handle h = entries[i].handle;
        // Reset so that a suspension which sets no wait gets the default one instead of repeating
        // the last.
        h.promise().wait = {};
        scheduler_->running = i;
        h.resume();
        scheduler_->running = kNotRunning;
        auto& e = entries[i];
        if (h.done() || e.cancelled) {
            if (h.promise().error) reportRoutineError(*this, *owner, h.promise().error);
            h.destroy();
            e.handle = {};
            continue;
        }
        // The new wait counts from the current time, not from when the old one fell due: a
        // one-second wait renewed at 2.01 ends at 3.01.
        scheduler_->schedule(e, h.promise().wait, time_);
    }
    // Erasing waits until the walk is over, as it shifts the entries that follow.
    std::erase_if(entries, [](const Scheduler::Entry& e) { return !e.handle; });
}

}  // namespace engine
