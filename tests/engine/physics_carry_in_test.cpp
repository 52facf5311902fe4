// Queries see the scene as it is now: whatever game code changed since the previous query, by
// any route, is in the answer, also when it only undid what a physics step did.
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
using engine::LayerMask;
using engine::Quat;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

constexpr int kEnemyLayer = 3;
// One bit stands for one layer, so 1u << 3 gives 8 and matches layer 3 alone. An object switched
// to layer 1 has bit 2 and drops out of the answer without moving.
constexpr LayerMask kEnemies{1u << kEnemyLayer};
// The probe has width of its own: at (1.5, 0) it covers x from 1.4 to 1.6. Distances in the cases
// must leave more than 0.1 between the probe and a collider that should be missed.
constexpr float kProbeRadius = 0.1f;

// One row of the table: what stands in the scene, where to look, and what the same probe must
// answer before and after a single change. The two answers differ in each row, so a query that
// repeats its previous result fails.
struct ChangeCase {
    const char* label;
    bool circle;       // a circle of radius 0.5, or a box 4 wide and 0.2 high
    bool underParent;  // the target is a child of "Holder" (at the origin)
    Vec2 probe;        // where both queries look
    bool foundBefore;
    bool foundAfter;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the scene as
    // well because one case needs a second object from it.
    void (*change)(GameObject& target, Scene& scene);
};

class QueryAfterChange : public testing_support::WorldFixture,
                         public ::testing::WithParamInterface<ChangeCase> {
  protected:
    bool found(Vec2 at) {
        return !scene().physics().overlapCircle(at, kProbeRadius, kEnemies).empty();
    }
};

TEST_P(QueryAfterChange, SeesTheChangeMadeSinceThePreviousQuery) {
    const ChangeCase& c = GetParam();
    // The target is left at the origin. The box then covers x from -2 to 2 and y from -0.1 to 0.1,
    // so probes at (0, 0) and (1.5, 0) both hit it, while the circle of radius 0.5 ends well short
    // of 1.5.
    buildScene([&](Scene& s) {
        // A null parent makes the target a root object, which is why the lookup path further down
        // depends on the same flag.
        GameObject* parent = c.underParent ? &s.create("Holder") : nullptr;
        GameObject& target = s.create("Target", parent);
        target.setLayer(kEnemyLayer);
        if (c.circle)
            target.add<CircleCollider>();
        else
            target.add<BoxCollider>().setSize({4, 0.2f});
        // It carries no collider, so it cannot answer a probe at (0, 5) itself. It is there as the
        // new parent: a target that keeps its local place under it lands at (0, 5), away from the
        // probe at the origin.
        s.create("Far").setLocalPosition({0, 5, 0});
    });
    step(3);
    // Twice: the second query finds nothing new since the first.
    ASSERT_EQ(found(c.probe), c.foundBefore);
    ASSERT_EQ(found(c.probe), c.foundBefore);
    // No step runs between the change and the next query, so the query itself has to pick the
    // change up. A step here would hide a query that answers from old data.
    c.change(scene().require(c.underParent ? "Holder/Target" : "Target"), scene());
    EXPECT_EQ(found(c.probe), c.foundAfter);
}

// Each label becomes part of a test name, so labels must be unique and hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryAfterChange,
    ::testing::Values(
        ChangeCase{"LocalPositionSet",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       // The box now covers x from 3 to 7, and the probe at the origin reaches
                       // only to 0.1.
                       o.setLocalPosition({5, 0, 0});
                   }},
        ChangeCase{"PositionSet",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       o.setPosition({5, 0, 0});
                   }},
        ChangeCase{"TranslatedLocally",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       o.translateLocal({5, 0, 0});
                   }},
        ChangeCase{"LocalRotationSet",
                   false,
                   false,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) { o.setLocalRotation(Quat::aroundZ(90)); }},
        ChangeCase{"RotationSet",
                   false,
                   false,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) { o.setRotation(Quat::aroundZ(90)); }},
        ChangeCase{"LocalScaleSet",
                   false,
                   false,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       // The half width shrinks from 2 to 0.5, so the box ends at x 0.5 while the
                       // probe begins at 1.4. The object's position stays the same, so comparing
                       // positions alone would miss this.
                       o.setLocalScale({0.25f, 1, 1});
                   }},
        ChangeCase{"ColliderOffset",
                   false,
                   false,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       // The object stays put and only its shape shifts, to y from 2.9 to 3.1, so
                       // this change has to be noticed through the collider.
                       o.require<BoxCollider>().setOffset({0, 3});
                   }},
        ChangeCase{"BoxSize",
                   false,
                   false,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       o.require<BoxCollider>().setSize({1, 0.2f});
                   }},
        ChangeCase{"CircleRadius",
                   true,
                   false,
                   {1.5f, 0},
                   false,
                   true,
                   [](GameObject& o, Scene&) { o.require<CircleCollider>().setRadius(2); }},
        ChangeCase{"Disabled",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) { o.require<Collider>().setEnabled(false); }},
        ChangeCase{"OnAnotherLayer",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) { o.setLayer(1); }},
        ChangeCase{"SecondColliderAdded",
                   false,
                   false,
                   {0, 5},
                   false,
                   true,
                   [](GameObject& o, Scene&) {
                       // The object already has a box at the origin; the new circle sits at (0, 5)
                       // through its offset. The query must take in a second collider on an object
                       // it already knows.
                       o.add<CircleCollider>().setOffset({0, 5});
                   }},
        ChangeCase{"ParentMoved",
                   false,
                   true,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) {
                       // Nothing is set on the target itself. Its scene position changes only
                       // through its parent, so the change has to travel down the hierarchy.
                       o.parent()->setLocalPosition({0, 5, 0});
                   }},
        ChangeCase{"ParentTurned",
                   false,
                   true,
                   {1.5f, 0},
                   true,
                   false,
                   [](GameObject& o, Scene&) { o.parent()->setRotation(Quat::aroundZ(90)); }},
        ChangeCase{"MovedUnderAnotherParent",
                   false,
                   false,
                   {0, 0},
                   true,
                   false,
                   [](GameObject& o, Scene& sc) { o.setParent(&sc.require("Far"), false); }}),
    [](const auto& tested) { return std::string(tested.param.label); });

class CarryIn : public testing_support::WorldFixture {
  protected:
    bool found(Vec2 at, float radius = kProbeRadius) {
        return !scene().physics().overlapCircle(at, radius, kEnemies).empty();
    }
};

// The step moves the body and writes its place back; game code then puts the object exactly
// where the physics world last read it, before the step.
TEST_F(CarryIn, AQuerySeesAnObjectPutBackWhereItWasBeforeAStep) {
    buildScene([](Scene& s) {
        GameObject& o = s.create("Shot");
        o.setLayer(kEnemyLayer);
        // Shape and probe together reach 0.15, less than the 0.2 the body travels, so a probe at
        // one of the two places cannot touch a body standing at the other.
        o.add<CircleCollider>().setRadius(0.05f);
        o.add<engine::RigidBody>().setVelocity({10, 0});
    });
    // This query also makes the physics world read the object at the origin, which sets up the
    // trap: the later position equals this one although the body has moved since.
    ASSERT_TRUE(found({0, 0}));
    step(1, 0.02f);  // one tick: 0.2 to the right
    GameObject& shot = scene().require("Shot");
    // Proves that the step did write the new place back; without it, putting the object at the
    // origin would change nothing and the test would pass for no reason.
    ASSERT_NEAR(shot.position().x, 0.2f, 1e-4f);
    shot.setPosition({0, 0, 0});  // no query in between
    shot.require<engine::RigidBody>().setVelocity({});
    EXPECT_TRUE(found({0, 0}));
    // Checked besides the origin because a body left at its stepped place would still answer here.
    EXPECT_FALSE(found({0.2f, 0}));
}

TEST_F(CarryIn, APointQuerySeesAMoveSinceThePreviousOne) {
    buildScene([](Scene& s) { s.create("Box").add<BoxCollider>(); });
    auto& physics = scene().physics();
    ASSERT_EQ(physics.collidersAt({0, 0}).size(), 1u);
    scene().require("Box").setLocalPosition({0, 3, 0});
    EXPECT_TRUE(physics.collidersAt({0, 0}).empty());
    // An exact count rather than a mere hit: it also rules out the box being listed twice after
    // its move.
    EXPECT_EQ(physics.collidersAt({0, 3}).size(), 1u);
}

// Enough bodies go at once for the physics world to tidy its records; the rest stay exactly
// where they are, and new ones join.
TEST_F(CarryIn, ManyBodiesGoingAtOnceLeaveTheOthersInPlace) {
    // A constant expression whose value alone is read, so the lambda below can use it without
    // capturing it.
    constexpr int kCount = 200;
    buildScene([](Scene& s) {
        for (int i = 0; i < kCount; ++i) {
            GameObject& o = s.create("Body" + std::to_string(i));
            o.setLayer(kEnemyLayer);
            // Neighbours stand 1 apart, while a radius of 0.25 plus the probe's 0.1 reaches only
            // 0.35. Each probe therefore answers for one body and cannot be satisfied by the next
            // one.
            o.setLocalPosition({static_cast<float>(i), 0, 0});
            o.add<CircleCollider>().setRadius(0.25f);
        }
    });
    step(2);
    // Removing the even numbers leaves gaps all through the row instead of cutting off one end, so
    // a survivor mixed up with a removed neighbour shows in the checks by position.
    for (int i = 0; i < kCount; i += 2)
        scene().destroy(scene().require("Body" + std::to_string(i)));
    step(2);
    // 100 of the 200 must be left. These objects have colliders but no RigidBody, so the count
    // covers standing bodies too.
    ASSERT_EQ(scene().physics().bodyCount(), static_cast<std::size_t>(kCount / 2));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(found({static_cast<float>(i), 0}), i % 2 == 1) << "at " << i;

    GameObject& late = scene().create("Late");
    late.setLayer(kEnemyLayer);
    late.setLocalPosition({0, 10, 0});
    late.add<CircleCollider>().setRadius(0.25f);
    step(1);
    // A survivor is moved after the removal and the newcomer, to show that its object still leads
    // to its own body: it must appear at (0, 20) and be gone from (1, 0).
    scene().require("Body1").setLocalPosition({0, 20, 0});
    EXPECT_TRUE(found({0, 10}));
    EXPECT_TRUE(found({0, 20}));
    EXPECT_FALSE(found({1, 0}));
}

}  // namespace

// A move of an object reaches the bodies under it however they came there (moved over from
// another parent, switched off and on, cloned under it), and no longer those that left it.
TEST_F(CarryIn, AMoveReachesTheBodiesBelowWhereverTheyCameFrom) {
    buildScene([](Scene& s) {
        // The inner calls run first, so Top exists before Middle and Middle before Leaf. With two
        // levels between Top and the collider, a move has to reach further than direct children.
        GameObject& leaf = s.create("Leaf", &s.create("Middle", &s.create("Top")));
        leaf.setLayer(kEnemyLayer);
        leaf.add<CircleCollider>().setRadius(0.25f);
        s.create("Other");
    });
    step(1);
    GameObject& top = scene().require("Top");
    GameObject& other = scene().require("Other");
    // Taken while this path still holds; the reference goes on serving after the leaf has changed
    // parents, when the path would no longer find it.
    GameObject& leaf = scene().require("Top/Middle/Leaf");
    top.setLocalPosition({0, 5, 0});
    EXPECT_TRUE(found({0, 5}));
    EXPECT_FALSE(found({0, 0}));

    // With false the leaf keeps its local place, so under Other, which stands at the origin, it is
    // found at (0, 0) and not at its former (0, 5).
    leaf.setParent(&other, false);
    // Top moves again although the leaf has left it: a stale link would carry the leaf along to
    // (0, 9).
    top.setLocalPosition({0, 9, 0});
    EXPECT_TRUE(found({0, 0}));
    EXPECT_FALSE(found({0, 9}));
    other.setLocalPosition({3, 0, 0});
    EXPECT_TRUE(found({3, 0}));

    // Switching off and on must leave the leaf tied to Other, or the following move to x 6 would
    // leave its body behind at x 3.
    other.setActive(false);
    other.setActive(true);
    other.setLocalPosition({6, 0, 0});
    EXPECT_TRUE(found({6, 0}));
    EXPECT_FALSE(found({3, 0}));

    // From here two leaves exist, one under each parent. Moving Top must take the clone to (0, 12)
    // and leave the original at (6, 0).
    scene().clone(leaf, top);
    top.setLocalPosition({0, 12, 0});
    EXPECT_TRUE(found({0, 12}));
    EXPECT_TRUE(found({6, 0}));
}

// The step takes a moving body's velocity from the physics world's own record, kept by the
// setter: whenever and however the velocity was given, the next tick moves the body by it.
TEST_F(CarryIn, AVelocityGivenAtAnyMomentMovesTheBodyAtTheNextTick) {
    struct VelocityCase {
        const char* label;
        // The moving object is returned because it is not the same one in each case, and the clone
        // does not exist until this call.
        GameObject& (*give)(Scene& scene);  // returns the moving object, with velocity (5, 0)
    };
    const VelocityCase cases[] = {
        {"set on a body already stepped",
         [](Scene& s) -> GameObject& {
             GameObject& o = s.require("Shot");
             o.require<engine::RigidBody>().setVelocity({5, 0});
             return o;
         }},
        {"a RigidBody added to a standing body, its velocity set at once",
         [](Scene& s) -> GameObject& {
             GameObject& o = s.require("Post");
             o.add<engine::RigidBody>().setVelocity({5, 0});
             return o;
         }},
        {"a clone of a template whose RigidBody has it",
         [](Scene& s) -> GameObject& {
             // Placed at y -3, clear of Shot at 0 and Post at 3, and at x 0 like them, so one
             // expected x serves all three cases.
             return s.clone(*s.findTemplate("Template"), {0, -3, 0}, Quat::identity());
         }},
    };
    for (const VelocityCase& c : cases) {
        // A fresh scene for each case, so that movement from one cannot add to the distance
        // measured in the next.
        buildScene([](Scene& s) {
            GameObject& shot = s.create("Shot");
            shot.add<CircleCollider>().setRadius(0.05f);
            shot.add<engine::RigidBody>();
            GameObject& post = s.create("Post");  // apart: a solid contact would stop them
            post.setLocalPosition({0, 3, 0});
            post.add<CircleCollider>().setRadius(0.05f);
            GameObject& t = s.createTemplate("Template");
            t.add<CircleCollider>().setRadius(0.05f);
            t.add<engine::RigidBody>().setVelocity({5, 0});
        });
        // The frame length is given so that the frame holds one tick. Running it first means Shot
        // and Post are already known to the physics world, and at rest, when the velocity arrives.
        step(1, 0.02f);
        GameObject& moving = c.give(scene());
        step(1, 0.02f);  // one tick
        // 5 units per second over 0.02 seconds is 0.1. A velocity picked up one tick late would
        // leave x at 0.
        EXPECT_NEAR(moving.position().x, 0.1f, 1e-4f) << c.label;
        EXPECT_EQ(moving.require<engine::RigidBody>().velocity(), (Vec2{5, 0})) << c.label;
    }
}
