// Contacts as the game sees them: which begin, who hears of them, and when they stay quiet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::RigidBody;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

/// Writes down the other object's name for every contact its object hears of.
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)
  public:
    // Kept in the order of the reports and with repeats, so comparing with a one-name list also
    // proves that there was no second report.
    std::vector<std::string> others;
    void onContactBegin(Collider& other) override { others.push_back(other.object().name()); }
};

/// Stops at a marker the way a shooting enemy does: its collider becomes a trigger.
class StopAtMarker : public engine::Component {
    ENGINE_COMPONENT(StopAtMarker)
  public:
    void onContactBegin(Collider& other) override {
        // Other contacts pass without effect, so an enemy already stopped can meet a wall later
        // and merely log it.
        if (other.object().tag != "stop") return;
        object().require<Collider>().setTrigger(true);
        object().require<RigidBody>().setVelocity({});
    }
};

/// Walks by its transform every frame, as enemies do.
class WalkEachFrame : public engine::Component {
    ENGINE_COMPONENT(WalkEachFrame)
  public:
    Vec3 velocity;
    // Sets the position directly and leaves any RigidBody velocity alone, so the physics world has
    // to learn of the movement from the transform. The step is scaled by the frame time, which
    // makes the velocity units per second.
    void onFrame() override {
        object().setPosition(object().position() + velocity * world().time().frameTime());
    }
};

/// Leaves the scene's activity on its first contact.
class DeactivateOnContact : public engine::Component {
    ENGINE_COMPONENT(DeactivateOnContact)
  public:
    // Runs while contacts are still being handed out, so it changes the set of active colliders in
    // the middle of a step.
    void onContactBegin(Collider&) override { object().setActive(false); }
};

// Adds a ContactLog to each object it makes, which heard() relies on; objects built by hand need
// their own. The reference returned lets callers add further components or set the layer.
GameObject& circle(Scene& s, const std::string& name, Vec2 at, bool trigger, float radius = 0.5f) {
    GameObject& o = s.create(name);
    o.setLocalPosition({at.x, at.y, 0});
    auto& c = o.add<CircleCollider>();
    c.setTrigger(trigger);
    c.setRadius(radius);
    o.add<ContactLog>();
    return o;
}

// The radius is fixed at 0.25. Against a circle of the default 0.5, contact begins when the
// centres are 0.75 apart, the distance that the timings in these tests build on.
GameObject& mover(Scene& s, const std::string& name, Vec2 at, Vec2 velocity, bool trigger) {
    GameObject& o = circle(s, name, at, trigger, 0.25f);
    o.add<RigidBody>().setVelocity(velocity);
    return o;
}

class PhysicsContacts : public testing_support::WorldFixture {
  protected:
    // Looks the object up by name in the current scene on each call, so it must still be there:
    // require is meant for objects that exist, and a destroyed one is checked with find instead.
    std::vector<std::string>& heard(const std::string& name) {
        return scene().require(name).require<ContactLog>().others;
    }
    using Names = std::vector<std::string>;
};

// --- one report to each side -------------------------------------------------------------

struct CrossingCase {
    const char* label;
    bool moverTrigger;
    bool targetTrigger;
    // True as soon as one of the two is a trigger; two solids collide without a report.
    bool reported;
};

class CrossingPair : public PhysicsContacts, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingPair, ReportsOnceToBothSidesWhenATriggerTakesPart) {
    const CrossingCase& c = GetParam();
    buildScene([&](Scene& s) {
        // From x -3 at 6 per second the mover touches the target at x -0.75 after 0.375 seconds.
        // Unhindered it is near x 3 after the full second, and a solid pair holds it near -0.75,
        // so the limits of 1 and -0.5 tell the two outcomes apart.
        mover(s, "Mover", {-3, 0}, {6, 0}, c.moverTrigger);
        circle(s, "Target", {0, 0}, c.targetTrigger);
    });
    runFor(1.0f);

    if (c.reported) {
        EXPECT_EQ(heard("Mover"), Names{"Target"});
        EXPECT_EQ(heard("Target"), Names{"Mover"});
        EXPECT_GT(scene().require("Mover").position().x, 1.0f) << "a trigger pushes nothing";
    } else {
        EXPECT_TRUE(heard("Mover").empty());
        EXPECT_TRUE(heard("Target").empty());
        EXPECT_LT(scene().require("Mover").position().x, -0.5f) << "solid against solid";
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CrossingPair,
                         ::testing::Values(CrossingCase{"TriggerIntoTrigger", true, true, true},
                                           CrossingCase{"TriggerIntoSolid", true, false, true},
                                           CrossingCase{"SolidIntoTrigger", false, true, true},
                                           CrossingCase{"SolidIntoSolid", false, false, false}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(PhysicsContacts, AnOverlapThatLastsIsReportedOnce) {
    buildScene([](Scene& s) {
        // The centres are 0.2 apart, so the two overlap from the start and neither moves. The
        // report has to come from the overlap itself, not from an approach.
        mover(s, "Resting", {0.2f, 0}, {}, true);
        circle(s, "Zone", {0, 0}, true);
    });
    runFor(0.05f);  // the first physics ticks of the scene
    EXPECT_EQ(heard("Resting"), Names{"Zone"});
    runFor(1.0f);
    EXPECT_EQ(heard("Resting"), Names{"Zone"});
    EXPECT_EQ(heard("Zone"), Names{"Resting"});
}

TEST_F(PhysicsContacts, ObjectsMovedByTheirTransformStillMeet) {
    struct Case {
        bool walkerHasBody;
        bool targetHasBody;
    };
    // The RigidBody sits on the walker in one round and on the target in the other, since a
    // contact must arise whichever side has it.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        buildScene([&](Scene& s) {
            // Walking down from y 3 at 4 per second, it meets the target at y 0.75 and ends near
            // -3 after 1.5 seconds. A walker held back by physics would not get below -2.
            GameObject& walker = circle(s, "Walker", {0, 3}, false, 0.25f);
            walker.add<WalkEachFrame>().velocity = {0, -4, 0};
            if (c.walkerHasBody) walker.add<RigidBody>();
            GameObject& target = circle(s, "Target", {0, 0}, true);
            if (c.targetHasBody) target.add<RigidBody>();
        });
        runFor(1.5f);
        EXPECT_EQ(heard("Walker"), Names{"Target"}) << "walker body " << c.walkerHasBody;
        EXPECT_EQ(heard("Target"), Names{"Walker"}) << "walker body " << c.walkerHasBody;
        EXPECT_LT(scene().require("Walker").position().y, -2.0f) << "the transform rules";
    }
}

TEST_F(PhysicsContacts, ABodyCarriesItsVelocityAndWritesItsPositionBack) {
    buildScene([](Scene& s) { mover(s, "Mover", {1, 2}, {3, -1}, true); });
    runFor(1.0f);
    GameObject& m = scene().require("Mover");
    // Whole physics ticks only, so within one tick of the exact path.
    EXPECT_NEAR(m.position().x, 4.0f, 3 * engine::Time::kPhysicsTick + 1e-4f);
    // The allowance is the distance covered in one tick at this axis's speed of 1, plus a little
    // for rounding; x moves at 3 and gets three times as much.
    EXPECT_NEAR(m.position().y, 1.0f, 1 * engine::Time::kPhysicsTick + 1e-4f);
    EXPECT_FLOAT_EQ(m.require<RigidBody>().velocity().x, 3);
    EXPECT_FLOAT_EQ(m.require<RigidBody>().velocity().y, -1);
}

// --- silence -------------------------------------------------------------------------------

TEST_F(PhysicsContacts, ADisabledColliderReportsNothingUntilEnabledAgain) {
    buildScene([](Scene& s) {
        GameObject& m = mover(s, "Mover", {-3, 0}, {6, 0}, true);
        // Only the collider is off; the body keeps its velocity and still travels, which is how it
        // gets past Target unnoticed.
        m.require<CircleCollider>().setEnabled(false);
        circle(s, "Target", {0, 0}, true);
        circle(s, "Later", {6, 0}, true);
    });
    runFor(1.0f);  // straight through Target, unseen
    EXPECT_TRUE(heard("Mover").empty());
    EXPECT_TRUE(heard("Target").empty());

    scene().require("Mover").require<CircleCollider>().setEnabled(true);
    // The mover starts this second near x 3 and touches Later at x 5.25. Target must stay missing
    // from the list: enabling does not report overlaps that are already over.
    runFor(1.0f);
    EXPECT_EQ(heard("Mover"), Names{"Later"});
    EXPECT_EQ(heard("Later"), Names{"Mover"});
}

TEST_F(PhysicsContacts, EnablingAColliderInsideATriggerReportsTheOverlap) {
    buildScene([](Scene& s) {
        GameObject& m = mover(s, "Fragment", {0, 0}, {}, true);
        m.require<CircleCollider>().setEnabled(false);
        // 0.3 from the fragment, well inside the 0.75 at which they touch. With no velocity on
        // either side, enabling the collider is the only event that can start the contact.
        circle(s, "Enemy", {0.3f, 0}, false);
    });
    runFor(0.5f);
    EXPECT_TRUE(heard("Enemy").empty());
    scene().require("Fragment").require<CircleCollider>().setEnabled(true);
    runFor(0.1f);
    EXPECT_EQ(heard("Enemy"), Names{"Fragment"});
}

TEST_F(PhysicsContacts, ADestroyedObjectMeetsNothing) {
    buildScene([](Scene& s) {
        mover(s, "Shot", {-3, 0}, {6, 0}, true);
        circle(s, "Target", {0, 0}, true);
    });
    // The shot covers 1.2 and is near x -1.8, still short of x -0.75 where it would touch, so no
    // report can come before it is destroyed.
    runFor(0.2f);
    scene().destroy(scene().require("Shot"));
    step(1);
    EXPECT_EQ(scene().find("Shot"), nullptr);
    // Only Target is left. Had the shot's body stayed behind, it would fly on and hit Target
    // within the next second.
    EXPECT_EQ(scene().physics().bodyCount(), 1u);
    runFor(1.0f);
    EXPECT_TRUE(heard("Target").empty());
}

TEST_F(PhysicsContacts, AColliderDeactivatedByAContactHearsNoMoreOfThatStep) {
    // Held outside the builder so that it can be used after the run; the object is only
    // deactivated, not destroyed, so the pointer stays valid.
    GameObject* mine = nullptr;
    buildScene([&](Scene& s) {
        mine = &circle(s, "Mine", {0, 0}, true);
        mine->add<DeactivateOnContact>();
        // Both movers are 0.3 from the mine and overlap it at once, giving two pairs in the same
        // step. They are 0.6 apart with radii of 0.25, so they do not touch each other.
        mover(s, "First", {0.3f, 0}, {}, false);
        mover(s, "Second", {-0.3f, 0}, {}, false);
    });
    runFor(0.05f);
    // Only the number is checked, because which of the two pairs is handed out first is not
    // settled here.
    EXPECT_EQ(mine->require<ContactLog>().others.size(), 1u);
    EXPECT_FALSE(mine->activeInScene());
    // The second pair of the step is dropped whole: its trigger has left the world.
    EXPECT_LE(heard("First").size() + heard("Second").size(), 1u);
}

TEST_F(PhysicsContacts, AtTimeScaleZeroNothingMovesAndNothingMeets) {
    buildScene([](Scene& s) {
        mover(s, "Shot", {-1, 0}, {6, 0}, true);
        circle(s, "Target", {0, 0}, true);
    });
    // Frames still run at scale zero. The shot starts just 0.25 short of touching, so even a short
    // stretch of movement would show up as a contact.
    world->time().setTimeScale(0);
    runFor(1.0f);
    EXPECT_FLOAT_EQ(scene().require("Shot").position().x, -1);
    EXPECT_TRUE(heard("Target").empty());

    world->time().setTimeScale(1);
    runFor(1.0f);
    EXPECT_EQ(heard("Target"), Names{"Shot"});
}

// --- the trigger flag at run time ------------------------------------------------------------

TEST_F(PhysicsContacts, AColliderTurnedTriggerAtAStopMarkerStaysAndMeetsSolidsAfterwards) {
    buildScene([](Scene& s) {
        // From y 2 at 3 per second it touches the marker's top edge when y is 0.35, after 0.55
        // seconds. Without the stop it would be near -2.5 at the end of the run.
        GameObject& enemy = mover(s, "Enemy", {0, 2}, {0, -3}, false);
        enemy.add<StopAtMarker>();
        GameObject& stop = s.create("Stop");
        stop.tag = "stop";
        stop.add<BoxCollider>().setSize({4, 0.2f});
        stop.require<BoxCollider>().setTrigger(true);
        stop.add<ContactLog>();
    });
    runFor(1.5f);
    GameObject& enemy = scene().require("Enemy");
    EXPECT_EQ(heard("Enemy"), Names{"Stop"});
    EXPECT_EQ(heard("Stop"), Names{"Enemy"});
    EXPECT_TRUE(enemy.require<Collider>().isTrigger());
    // Stopped within a tick or two of touching the marker, and still touching it.
    EXPECT_LT(enemy.position().y, 0.35f);
    EXPECT_GT(enemy.position().y, 0.1f);

    // A solid collider placed on the enemy now: solid against solid would report nothing.
    GameObject& wall = scene().create("Wall");
    wall.setLocalPosition(enemy.position());
    // Left solid, so the report below depends on the enemy having become a trigger.
    wall.add<BoxCollider>();
    wall.add<ContactLog>();
    runFor(0.1f);
    EXPECT_EQ(heard("Enemy"), (Names{"Stop", "Wall"}));
    EXPECT_EQ(heard("Wall"), Names{"Enemy"});
    EXPECT_EQ(heard("Stop"), Names{"Enemy"}) << "still touching the marker: no second report";
}

TEST_F(PhysicsContacts, AScaleTweenOnAnOverlappingObjectDoesNotRestartItsContact) {
    buildScene([](Scene& s) {
        // The circles touch up to 0.75 apart and stand 0.5 apart. At the smallest scale, 0.8, the
        // reach is still 0.2 + 0.5 = 0.7, so the overlap does not end during the tween and a
        // second report would be false.
        mover(s, "Enemy", {0, 0}, {}, false);
        circle(s, "Base", {0.5f, 0}, true);
    });
    runFor(0.05f);
    GameObject& enemy = scene().require("Enemy");
    for (float s : {0.9f, 0.8f, 1.1f, 1.0f}) {
        enemy.setLocalScale({s, s, 1});
        // Lets the physics world take in each scale before the next one is set; otherwise only the
        // last value, 1, might reach it.
        step(2);
    }
    EXPECT_EQ(heard("Base"), Names{"Enemy"});
}

// --- layers -----------------------------------------------------------------------------------

TEST_F(PhysicsContacts, LayersThatDoNotMeetNeverReport) {
    // The round with true is the control: it shows that this same flight does make a contact, so
    // the silence in the other round comes from the layers.
    for (bool meet : {true, false}) {
        buildScene([&](Scene& s) {
            s.physics().setLayerNames({"Default", "Enemy", "EnemyShot"});
            s.physics().setLayersMeet(1, 2, meet);
            mover(s, "Shot", {-3, 0}, {6, 0}, true).setLayer(2);
            circle(s, "Enemy", {0, 0}, false).setLayer(1);
        });
        runFor(1.0f);
        EXPECT_EQ(heard("Enemy").size(), meet ? 1u : 0u) << "meet " << meet;
    }
}

TEST_F(PhysicsContacts, SolidsOnLayersKeptApartPassThroughEachOther) {
    buildScene([](Scene& s) {
        s.physics().setLayerNames({"Default", "Enemy"});
        // A layer can be kept apart from itself. Both objects are on layer 1, so this one entry
        // decides whether they collide.
        s.physics().setLayersMeet(1, 1, false);
        mover(s, "A", {-1, 0}, {2, 0}, false).setLayer(1);
        mover(s, "B", {1, 0}, {-2, 0}, false).setLayer(1);
    });
    runFor(1.0f);
    // A travels from -1 to 1 and B the other way. As solids they would stop each other about 0.5
    // apart around the middle, far outside the allowance of 0.1.
    EXPECT_NEAR(scene().require("A").position().x, 1, 0.1f);
    EXPECT_NEAR(scene().require("B").position().x, -1, 0.1f);
}

TEST_F(PhysicsContacts, ChangingTheLayerMatrixDuringPlayTakesEffect) {
    buildScene([](Scene& s) {
        s.physics().setLayerNames({"Default", "Enemy", "Shot"});
        s.physics().setLayersMeet(1, 2, false);
        mover(s, "Shot", {-3, 0}, {6, 0}, true).setLayer(2);
        circle(s, "Enemy", {0, 0}, false).setLayer(1);
        circle(s, "Later", {4, 0}, false).setLayer(1);
    });
    // The shot is then near x 1.5, beyond Enemy's reach of 0.75, so switching the layers on
    // afterwards cannot find an overlap with it.
    runFor(0.75f);  // through Enemy, unseen
    EXPECT_TRUE(heard("Enemy").empty());
    scene().physics().setLayersMeet(1, 2, true);
    // Another 3.6 takes the shot to about x 5.1, past x 3.25 where it touches Later. Both targets
    // are on layer 1, so only the moment of the change separates them.
    runFor(0.6f);
    EXPECT_EQ(heard("Shot"), Names{"Later"});
}

}  // namespace
