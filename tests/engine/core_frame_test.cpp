// The frame loop: the order of moments, activation through parents, time scale 0, the
// failure convention and scene reloads.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Journal = std::vector<std::string>;

// Steps the engine's frame loop and checks what components go through. The small components below
// either write lines into one journal through note() or count their calls. FrameTest points the
// journal at its own vector, a builder fills the scene, and step or runFor advances the frames.
// Tests clear the vector between stages so that a comparison covers one stage only.
Journal* journal = nullptr;

// Without a journal the line is dropped, so a component may call this at a time when no FrameTest
// is alive.
void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

/// Writes every moment it sees as "<label>.<moment>".
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
  public:
    std::string label;
    void onCreate() override { note(label + ".create"); }
    void onActivate() override { note(label + ".activate"); }
    void onDeactivate() override { note(label + ".deactivate"); }
    void onFirstFrame() override { note(label + ".first"); }
    void onFrame() override { note(label + ".frame"); }
    void onPhysicsTick() override { note(label + ".tick"); }
    void onDestroy() override { note(label + ".destroy"); }
    void reflect(engine::FieldVisitor& f) override { f.field("label", label); }
};

/// One of each kind of work per frame, so a frame shows the order of the phases.
class PhaseProbe : public engine::Component {
    ENGINE_COMPONENT(PhaseProbe)
  public:
    // The routine suspends before its first note, so the frame that starts it writes no "routine"
    // line; the next frame does.
    void onFirstFrame() override { startRoutine(Loop()); }
    void onFrame() override {
        note("frame");
        // Only the first frame makes the doomed object and the tween, so the second frame shows
        // the plain phases.
        if (world().time().frameCount() == 1) {
            auto& doomed = scene().create("Doomed");
            // Kept inactive while the Recorder is added, so onCreate runs only after the label is
            // set. Activating it then writes "doomed.create" and "doomed.activate" at once.
            doomed.setActive(false);
            doomed.add<Recorder>().label = "doomed";
            doomed.setActive(true);
            // The removal waits for the end of the frame: the deactivate and destroy lines come
            // after the tween's line.
            scene().destroy(doomed);
            // Still running in the second 0.02 s step, so it writes "tween" in both frames.
            scene().tweens().color(object(), {}, {}, 1, engine::Ease::Linear,
                                   [](engine::Color) { note("tween"); });
        }
    }
    void onPhysicsTick() override { note("tick"); }

  private:
    engine::Routine Loop() {
        for (;;) {
            co_await engine::nextFrame();
            note("routine");
        }
    }
};

/// Writes the time scale it finds into the journal on every frame, and waits in a routine.
class Counter : public engine::Component {
    ENGINE_COMPONENT(Counter)
  public:
    int frames = 0, ticks = 0, waitsDone = 0, nextFrames = 0;
    void onFirstFrame() override {
        startRoutine(WaitLoop());
        startRoutine(NextFrameLoop());
    }
    void onFrame() override { ++frames; }
    void onPhysicsTick() override { ++ticks; }

  private:
    // Waits in game time, so this count stands still while the time scale is 0.
    engine::Routine WaitLoop() {
        for (;;) {
            co_await engine::waitSeconds(0.1f);
            ++waitsDone;
        }
    }
    // Waits for frames rather than time, so this count goes on at time scale 0.
    engine::Routine NextFrameLoop() {
        for (;;) {
            co_await engine::nextFrame();
            ++nextFrames;
        }
    }
};

/// Fails on every frame tick by reading an empty handle.
class Failing : public engine::Component {
    ENGINE_COMPONENT(Failing)
  public:
    engine::ObjectRef missing;
    int attempts = 0;
    void onFrame() override {
        ++attempts;
        // The handle is never set, so using it throws. attempts is raised first and therefore
        // counts the failing calls too.
        missing->setName("never");
    }
};

/// Asks for another scene in the middle of its frame tick.
class SceneSwitcher : public engine::Component {
    ENGINE_COMPONENT(SceneSwitcher)
  public:
    void onFrame() override {
        world().loadScene("battle");
        // Names the scene found right after the request, which shows whether the switch waited for
        // the end of the frame.
        note("still " + world().scene().name());
    }
};

/// A projectile: on its first contact it removes itself, "at once".
class HitAndVanish : public engine::Component {
    ENGINE_COMPONENT(HitAndVanish)
  public:
    void onContactBegin(engine::Collider& other) override {
        note(object().name() + " hit " + other.object().name());
        scene().destroy(object());
        // The object can still be found here, because destroy() only asks for the removal.
        note(std::string("still found: ") + (scene().find(object().name()) ? "yes" : "no"));
    }
};

/// The target side: hears the contact, then looks for the shot in its frame tick.
class ShotWatch : public engine::Component {
    ENGINE_COMPONENT(ShotWatch)
  public:
    engine::ObjectRef shot;
    void onContactBegin(engine::Collider& other) override {
        note(object().name() + " hit " + other.object().name());
        // Must hold whichever side hears the contact first, even if the shot has already asked for
        // its own destruction.
        note(std::string("handle valid: ") + (shot.valid() ? "yes" : "no"));
    }
    void onFrame() override {
        note(std::string("shot in frame: ") + (scene().find("Shot") ? "yes" : "no"));
    }
};

/// A class-wide single instance, the way the wallet and the experience manager keep theirs.
class Single : public engine::Component {
    ENGINE_COMPONENT(Single)
  public:
    // Static, so it outlasts scenes and tests; the test that uses it resets it before and after.
    static inline engine::Ref<Single> instance;
    void onCreate() override {
        // Reads the handle before overwriting it, which shows what a new scene finds left over
        // from the previous one.
        note(std::string("instance before: ") + (instance ? "set" : "empty"));
        instance = this;
    }
};

class FrameTest : public WorldFixture {
  protected:
    FrameTest() { journal = &seen; }
    // Runs before seen is destroyed and before the base fixture is torn down, so a moment that
    // comes later finds no journal instead of a dead vector.
    ~FrameTest() override { journal = nullptr; }

    // Setting the label after add() is early enough inside buildScene, since onCreate runs once
    // the whole scene is built. On an active object in a running scene it would be too late.
    static Recorder& recorder(engine::GameObject& o, const std::string& label) {
        auto& r = o.add<Recorder>();
        r.label = label;
        return r;
    }
    Journal seen;
};

TEST_F(FrameTest, LoadRunsEveryCreationBeforeAnyActivationAndFirstFramesBeforeTheFirstTick) {
    buildScene([&](engine::Scene& s) {
        recorder(s.create("A"), "a");
        recorder(s.create("B"), "b");
    });
    EXPECT_EQ(seen, (Journal{"a.create", "b.create", "a.activate", "b.activate"}));
    seen.clear();
    // 0.02 s is exactly one physics tick, so each object gets one tick and one frame.
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"a.first", "b.first", "a.tick", "b.tick", "a.frame", "b.frame"}));
}

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
    buildScene([&](engine::Scene& s) { s.create("Probe").add<PhaseProbe>(); });
    step(1, 0.02f);  // first frame: the routine starts, the doomed object is made
    EXPECT_EQ(seen, (Journal{"tick", "frame", "doomed.create", "doomed.activate", "tween",
                             "doomed.deactivate", "doomed.destroy"}));
    seen.clear();
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"tick", "frame", "routine", "tween"}));
}

TEST_F(FrameTest, ADestructionAskedForInAContactTakesEffectAfterThatTicksDispatch) {
    buildScene([&](engine::Scene& s) {
        auto& shot = s.create("Shot");
        // Neither object is given a position, so the two colliders overlap from the start and the
        // contact begins in the first tick.
        shot.add<engine::CircleCollider>().setRadius(0.1f);
        shot.add<engine::RigidBody>();
        shot.add<HitAndVanish>();
        auto& base = s.create("Base");
        base.add<engine::CircleCollider>().setTrigger(true);
        base.add<ShotWatch>().shot = shot.ref();
    });
    engine::ObjectRef shot = scene().require("Shot").ref();
    step(1, 0.02f);
    // Which side hears first is Box2D's choice; the destruction waits for both either way.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_THAT(Journal(seen.begin(), seen.begin() + 4),
                ::testing::UnorderedElementsAre("Shot hit Base", "still found: yes",
                                                "Base hit Shot", "handle valid: yes"));
    // The removal is done between the physics dispatch and the frame ticks of the same step, so
    // the base's frame no longer finds the shot.
    EXPECT_EQ(seen[4], "shot in frame: no");
    EXPECT_FALSE(shot.valid());
}

TEST_F(FrameTest, ActivationFollowsTheParents) {
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
    buildScene([&](engine::Scene& s) {
        parent = &s.create("Parent");
        child = &s.create("Child", parent);
        recorder(*child, "child");
        // Switched off while the scene is still being built, so the child never becomes active
        // during the load.
        parent->setActive(false);
    });
    EXPECT_TRUE(seen.empty()) << "a child of an inactive parent is not created";
    EXPECT_FALSE(child->activeInScene());

    parent->setActive(true);
    EXPECT_EQ(seen, (Journal{"child.create", "child.activate"}));
    seen.clear();

    child->setActive(false);
    parent->setActive(false);
    EXPECT_EQ(seen, (Journal{"child.deactivate"})) << "only the change of the child counts";
    // The child's own switch is on again, but its parent is still off, so nothing is written until
    // the parent returns.
    child->setActive(true);
    EXPECT_FALSE(child->activeInScene());
    EXPECT_EQ(seen.size(), 1u);
    parent->setActive(true);
    EXPECT_EQ(seen, (Journal{"child.deactivate", "child.activate"})) << "created only once";
}

TEST_F(FrameTest, TimeScaleZeroKeepsFrameTicksAndNextFrameWaits) {
    Counter* counter = nullptr;
    buildScene([&](engine::Scene& s) { counter = &s.create("C").add<Counter>(); });
    step(12);  // 0.2 s
    // The first wait starts in the first frame, at 1/60 s, so a second 0.1 s wait cannot have
    // ended by 0.2 s.
    ASSERT_EQ(counter->waitsDone, 1);
    int ticks = counter->ticks, waits = counter->waitsDone, nexts = counter->nextFrames;
    world->time().setTimeScale(0);
    step(60);
    // 12 frames before the freeze and 60 during it.
    EXPECT_EQ(counter->frames, 72);
    EXPECT_EQ(counter->nextFrames, nexts + 60);
    EXPECT_EQ(counter->ticks, ticks);
    EXPECT_EQ(counter->waitsDone, waits);
    EXPECT_EQ(world->time().frameTime(), 0);
    world->time().setTimeScale(1);
    step(12);
    EXPECT_GT(counter->ticks, ticks);
    EXPECT_GT(counter->waitsDone, waits);
}

TEST_F(FrameTest, PhysicsTicksFollowGameTimeWithAtMostFivePerFrame) {
    Counter* counter = nullptr;
    buildScene([&](engine::Scene& s) { counter = &s.create("C").add<Counter>(); });
    step(50, 0.01f);  // 0.5 s of game time
    // 0.5 s at 0.02 s a tick gives 25.
    EXPECT_EQ(counter->ticks, 25);
    step(1, 1.0f);
    // A full second would be 50 ticks, but one frame runs 5 at most: 25 + 5 = 30.
    EXPECT_EQ(counter->ticks, 30) << "a slow frame is capped";
    world->time().setTimeScale(2);
    step(10, 0.01f);  // 0.2 s of game time
    // 10 frames of 0.01 s at scale 2 are 0.2 s, or 10 ticks. The time cut off by the cap is
    // dropped, otherwise more than 40 would have run.
    EXPECT_EQ(counter->ticks, 40);
}

TEST_F(FrameTest, AFailingFrameTickWritesOneWarningAndRunsAgainNextFrame) {
    Failing* failing = nullptr;
    buildScene([&](engine::Scene& s) {
        // The parent is there so that the warning shows the object's whole path, "Root/Holder".
        auto& o = s.create("Holder", &s.create("Root"));
        failing = &o.add<Failing>();
    });
    step(1);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "Failing on Root/Holder: onFrame: empty object reference");
    EXPECT_EQ(world->log().captured()[0].level, engine::LogLevel::Warning);
    step(2);
    // One call in the first step and two more here: a failing component is not switched off.
    EXPECT_EQ(failing->attempts, 3);
    EXPECT_EQ(logLines().size(), 1u) << "the same warning again is counted, not repeated";
    runFor(1.0f);
    // A repeat count is due about once a second, so a further second of failures must have brought
    // at least one.
    ASSERT_GE(logLines().size(), 2u);
    EXPECT_TRUE(logLines()[1].starts_with("repeated ")) << logLines()[1];
    EXPECT_TRUE(logLines()[1].ends_with(" times: " + logLines()[0])) << logLines()[1];
}

TEST_F(FrameTest, AnOutOfRangeIndexIsCaughtLikeAnEngineError) {
    buildScene([](engine::Scene& s) { s.create("A"); });
    std::vector<int> list{1, 2};
    auto& a = scene().require("A").add<Recorder>();
    // guarded() runs the call and turns its exception into a log line naming the component and the
    // moment. Only the second line's text is checked, because the wording of the standard
    // exception belongs to the library.
    world->guarded(&a, "onFrame", [&] { (void)list.at(5); });
    world->guarded(&a, "onFrame", [&] { (void)engine::at(list, -1, "prices"); });
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_TRUE(logLines()[1].starts_with("Recorder on A: onFrame: prices: index -1"));
}

TEST_F(FrameTest, AReloadDiscardsEveryObjectAndKeepsTheTimeScale) {
    int builds = 0;
    buildScene([&](engine::Scene& s) {
        ++builds;
        // The build number in the label tells the object of the first load, "a1", from that of the
        // reload, "a2".
        recorder(s.create("A"), "a" + std::to_string(builds));
        // Never active, so it adds no line to the journal in either load.
        recorder(s.create("Off"), "off").object().setActive(false);
    });
    engine::ObjectRef old = scene().require("A").ref();
    world->time().setTimeScale(0.5f);
    step(1);
    seen.clear();
    world->requestReload();
    EXPECT_TRUE(old.valid()) << "the reload waits for the end of the frame";
    step(1);
    EXPECT_EQ(builds, 2);
    // a1 finishes its frame before the new scene is built. An object discarded by a reload writes
    // "deactivate" but no "destroy", unlike one removed through scene().destroy().
    EXPECT_EQ(seen, (Journal{"a1.frame", "a1.deactivate", "a2.create", "a2.activate"}));
    EXPECT_FALSE(old.valid());
    EXPECT_THROW(old.get(), engine::MissingReference);
    EXPECT_EQ(world->time().timeScale(), 0.5f);
    EXPECT_EQ(scene().name(), "test");
}

TEST_F(FrameTest, TheInstanceOfThePreviousSceneCountsAsEmptyAfterAReload) {
    // Clears what an earlier user of the static handle may have left, so the first "empty" is
    // certain.
    Single::instance.reset();
    buildScene([](engine::Scene& s) { s.create("Wallet").add<Single>(); });
    world->requestReload();
    step(1);
    // The second "empty" comes although nobody reset the handle: its object went with the old
    // scene.
    EXPECT_EQ(seen, (Journal{"instance before: empty", "instance before: empty"}));
    EXPECT_NE(Single::instance.tryGet(), nullptr);
    EXPECT_EQ(&Single::instance->object(), &scene().require("Wallet"));
    Single::instance.reset();
}

TEST_F(FrameTest, LoadSceneCalledDuringAFrameWaitsForItsEnd) {
    std::vector<std::string> built;
    world->setSceneBuilder([&](engine::Scene& s) {
        built.push_back(s.name());
        // Only the menu asks for another scene, so the battle scene is built once and stays.
        if (s.name() == "menu") s.create("Root").add<SceneSwitcher>();
    });
    world->loadScene("menu");
    step(1);
    EXPECT_EQ(built, (std::vector<std::string>{"menu", "battle"}));
    EXPECT_EQ(scene().name(), "battle");
    EXPECT_EQ(seen, (Journal{"still menu"})) << "the frame finished on the old scene";
}

}  // namespace
