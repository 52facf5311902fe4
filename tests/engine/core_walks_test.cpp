// The frame's walks reach every behaviour that has the moment they call, in scene order, however
// the behaviour came to be there: a moment inherited from a base class, a behaviour added or
// activated late, one destroyed before its turn, an effect or a camera made during play; and
// the scene's look-up by type sees what a cast of every behaviour would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Journal = std::vector<std::string>;

Journal* journal = nullptr;

void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

/// Writes its first frame, frame ticks and physics ticks as "<label>.<moment>".
class Ticker : public engine::Component {
    ENGINE_COMPONENT(Ticker)
  public:
    std::string label;
    void onFirstFrame() override { note(label + ".first"); }
    void onFrame() override { note(label + ".frame"); }
    void onPhysicsTick() override { note(label + ".tick"); }
};

/// A base that is not a registered type itself: the moment lives here.
class FrameCounterBase : public engine::Component {
  public:
    int frames = 0;
    void onFrame() override { ++frames; }
};

/// Declares nothing of its own but inherits a frame tick.
class InheritedCounter : public FrameCounterBase {
    ENGINE_COMPONENT(InheritedCounter)
};

/// Written out by hand instead of with ENGINE_COMPONENT.
class HandWritten : public engine::Component {
  public:
    static constexpr const char* kTypeName = "HandWritten";
    const char* typeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> createEmpty() const override {
        return std::make_unique<HandWritten>();
    }
    int frames = 0, ticks = 0;
    void onFrame() override { ++frames; }
    void onPhysicsTick() override { ++ticks; }
};

/// On a given frame, gives a new object a Ticker from inside its own frame tick.
class LateMaker : public engine::Component {
    ENGINE_COMPONENT(LateMaker)
  public:
    long long onFrameCount = 1;
    void onFrame() override {
        if (world().time().frameCount() != onFrameCount) return;
        scene().create("Late").add<Ticker>().label = "late";
        note("made late");
    }
};

/// On its first frame, sets the objects it names active.
class Waker : public engine::Component {
    ENGINE_COMPONENT(Waker)
  public:
    std::vector<engine::GameObject*> wakes;
    void onFirstFrame() override {
        note("waker.first");
        for (engine::GameObject* o : wakes)
            o->setActive(true);
    }
};

class WalksTest : public WorldFixture {
  protected:
    WalksTest() { journal = &seen; }
    ~WalksTest() override { journal = nullptr; }

    static Ticker& ticker(engine::GameObject& o, const std::string& label) {
        auto& t = o.add<Ticker>();
        t.label = label;
        return t;
    }
    /// The journal's lines ending in `moment` (".frame", ".tick"...).
    Journal only(const std::string& moment) const {
        Journal out;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(out),
                     [&](const std::string& s) { return s.ends_with(moment); });
        return out;
    }
    Journal seen;
};

TEST_F(WalksTest, TypesWithoutRepeatingMomentsAreLeftOutAndTheRestKeepSceneOrder) {
    EXPECT_EQ(engine::Sprite().repeatingMoments(), 0u);
    EXPECT_EQ(InheritedCounter().repeatingMoments(), engine::Component::kFrameMoment);
    buildScene([](engine::Scene& s) {
        ticker(s.create("A"), "a");
        s.create("Art").add<engine::Sprite>();
        ticker(s.create("B"), "b");
        s.create("Art2").add<engine::Sprite>();
        ticker(s.create("C"), "c");
    });
    step(1);
    EXPECT_EQ(only(".frame"), (Journal{"a.frame", "b.frame", "c.frame"}));
    seen.clear();
    scene().destroy(scene().require("B"));
    step(1);  // B goes at this frame's end, after its last frame tick
    seen.clear();
    ticker(scene().require("Art"), "d");  // an earlier object, but made last
    step(2, 0.02f);
    EXPECT_EQ(only(".frame"),
              (Journal{"a.frame", "c.frame", "d.frame", "a.frame", "c.frame", "d.frame"}));
    EXPECT_EQ(only(".tick"), (Journal{"a.tick", "c.tick", "d.tick", "a.tick", "c.tick", "d.tick"}));
}

TEST_F(WalksTest, InheritedAndHandWrittenMomentsRun) {
    InheritedCounter* inherited = nullptr;
    HandWritten* handWritten = nullptr;
    buildScene([&](engine::Scene& s) {
        inherited = &s.create("Inherited").add<InheritedCounter>();
        handWritten = &s.create("HandWritten").add<HandWritten>();
    });
    step(3, 0.02f);
    EXPECT_EQ(inherited->frames, 3);
    EXPECT_EQ(handWritten->frames, 3);
    EXPECT_EQ(handWritten->ticks, 3);
}

TEST_F(WalksTest, ABehaviourMadeDuringAFrameTickStartsNextFrameBeforeItsFirstTick) {
    buildScene([](engine::Scene& s) { s.create("Maker").add<LateMaker>(); });
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"made late"})) << "no moment of its own in the frame it was made";
    seen.clear();
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"late.first", "late.tick", "late.frame"}));
}

TEST_F(WalksTest, ABehaviourWaitingInactiveStartsOnceWhenActivated) {
    engine::GameObject* sleeper = nullptr;
    engine::GameObject* doomed = nullptr;
    buildScene([&](engine::Scene& s) {
        sleeper = &s.create("Sleeper");
        ticker(*sleeper, "sleeper");
        sleeper->setActive(false);
        doomed = &s.create("Doomed");
        ticker(*doomed, "doomed");
        doomed->setActive(false);
    });
    step(3, 0.02f);
    EXPECT_TRUE(seen.empty());
    scene().destroy(*doomed);  // goes without ever having started
    step(1, 0.02f);
    sleeper->setActive(true);
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"sleeper.first", "sleeper.tick", "sleeper.frame"}));
    seen.clear();
    sleeper->setActive(false);
    sleeper->setActive(true);
    step(1, 0.02f);
    EXPECT_EQ(seen, (Journal{"sleeper.tick", "sleeper.frame"})) << "a first frame happens once";
}

TEST_F(WalksTest, AFirstFrameThatWakesObjectsStartsThoseAheadOfItAtOnceAndTheRestNext) {
    buildScene([](engine::Scene& s) {
        auto& early = s.create("Early");
        ticker(early, "early");
        early.setActive(false);
        auto& waker = s.create("Waker").add<Waker>();
        auto& later = s.create("Later");
        ticker(later, "later");
        later.setActive(false);
        waker.wakes = {&early, &later};
    });
    step(1);  // no physics tick: the two first-frame walks of the frame only
    EXPECT_EQ(seen,
              (Journal{"waker.first", "later.first", "early.first", "early.frame", "later.frame"}));
}

TEST_F(WalksTest, ParticleEffectsMadeOrActivatedDuringPlaySimulate) {
    engine::ParticleEffect* dormant = nullptr;
    buildScene([&](engine::Scene& s) {
        dormant = &s.create("Dormant").add<engine::ParticleEffect>();
        dormant->playOnCreate = true;
        dormant->object().setActive(false);
    });
    step(3);
    dormant->object().setActive(true);  // created now, so it plays from here
    auto& added = scene().create("Added").add<engine::ParticleEffect>();
    added.play();
    auto& doomed = scene().create("Doomed").add<engine::ParticleEffect>();
    doomed.play();
    scene().destroy(doomed.object());
    step(1, 0.1f);  // 20 a second by default
    EXPECT_EQ(dormant->particles().size(), 2u);
    EXPECT_EQ(added.particles().size(), 2u);
    step(1, 0.1f);
    EXPECT_EQ(added.particles().size(), 4u) << "still simulated after another's destruction";
}

TEST_F(WalksTest, TheMainCameraIsTheFirstUsableOneInSceneOrder) {
    buildScene([](engine::Scene& s) {
        s.create("Off").add<engine::Camera>().setEnabled(false);
        s.create("First").add<engine::Camera>();
        s.create("Second").add<engine::Camera>();
    });
    EXPECT_EQ(&world->mainCamera()->object(), &scene().require("First"));
    scene().destroy(scene().require("First"));
    step(1);
    EXPECT_EQ(&world->mainCamera()->object(), &scene().require("Second"));
    auto& late = scene().require("Off").add<engine::Camera>();  // made last, on the first object
    scene().require("Second").require<engine::Camera>().setEnabled(false);
    EXPECT_EQ(world->mainCamera(), &late);
}

/// The objects of the Tickers (and types derived from it) behavioursOf() lists now.
Journal tickersListed(const engine::Scene& scene) {
    Journal out;
    for (engine::Component* c : scene.behavioursOf<Ticker>())
        if (c) out.push_back(c->object().name());
    return out;
}

/// A Ticker by another name, to see that a look-up by the base finds it.
class LoudTicker : public Ticker {
    ENGINE_COMPONENT(LoudTicker)
};

TEST_F(WalksTest, ALookUpByTypeListsWhatACastOfEveryBehaviourWouldInSceneOrder) {
    buildScene([](engine::Scene& s) {
        ticker(s.create("A"), "a");
        s.create("Art").add<engine::Sprite>();
        s.create("B").add<LoudTicker>().label = "b";
        ticker(s.createTemplate("Template"), "template");
        auto& hidden = s.create("Hidden");
        ticker(hidden, "hidden");
        hidden.setActive(false);
    });
    EXPECT_EQ(tickersListed(scene()), (Journal{"A", "B", "Hidden"}))
        << "derived types and inactive objects are listed, templates are not";
    EXPECT_TRUE(scene().behavioursOf<HandWritten>().empty());

    scene().clone(*scene().findTemplate("Template"), {}, engine::Quat::identity());
    ticker(scene().require("Art"), "late");  // an earlier object, but made last
    scene().destroy(scene().require("A"));
    EXPECT_EQ(tickersListed(scene()), (Journal{"A", "B", "Hidden", "Template(Clone)", "Art"}))
        << "a destruction takes effect after the step";
    step(1);
    EXPECT_EQ(tickersListed(scene()), (Journal{"B", "Hidden", "Template(Clone)", "Art"}));
    for (engine::Component* c : scene().behavioursOf<Ticker>())
        EXPECT_NE(c, nullptr) << "compacted with the other lists";

    auto& made = scene().create("Made").add<HandWritten>();
    ASSERT_EQ(scene().behavioursOf<HandWritten>().size(), 1u) << "kept up to date once asked";
    EXPECT_EQ(scene().behavioursOf<HandWritten>().front(), &made);
}

}  // namespace
