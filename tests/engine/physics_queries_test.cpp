// The questions game code asks the physics world: what overlaps a circle, where a box lies,
// what is under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Aabb;
using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::LayerMask;
using engine::Quat;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

// Layer n is bit n of a mask, so layer 3 gives kEnemies the value 1 << 3 = 8. The two constants
// belong together: objects are put on the number, queries are asked with the mask.
constexpr int kEnemyLayer = 3;
constexpr LayerMask kEnemies{1u << kEnemyLayer};

class PhysicsQueries : public testing_support::WorldFixture {
  protected:
    // Keeps the order of the hits and repeats a name when two colliders share an object, so
    // comparing the result with a Names list checks the order and the count of the hits as well as
    // who was hit.
    std::vector<std::string> namesIn(const std::vector<Collider*>& hits) {
        std::vector<std::string> names;
        for (Collider* c : hits)
            names.push_back(c->object().name());
        return names;
    }
    using Names = std::vector<std::string>;
};

// --- overlapCircle ----------------------------------------------------------------------------

struct OverlapCase {
    // Becomes the last part of the test's name, where gtest accepts letters, digits and
    // underscores and refuses a repeated name within the suite.
    const char* label;
    bool box;      // a unit box, or a circle of radius 0.5, at the origin
    Vec3 scale;    // of the target object
    float zAngle;  // of the target object
    Vec2 offset;   // of the collider
    Vec2 centre;   // of the query
    float radius;  // of the query
    LayerMask mask;
    bool found;
};

// WithParamInterface is mixed in because the world fixture already brings the gtest Test base;
// TestWithParam would bring a second one.
class OverlapCircle : public PhysicsQueries, public ::testing::WithParamInterface<OverlapCase> {};

// Puts one object into the scene and asks the same circle three ways: as a list, as a yes or no,
// and as the nearest object. A case fails if one of the three disagrees with the others about
// touching, layers or scale.
TEST_P(OverlapCircle, FindsTheTargetExactlyWhenItOverlaps) {
    const OverlapCase& c = GetParam();
    buildScene([&](Scene& s) {
        GameObject& o = s.create("Target");
        // The target is on the enemy layer in each case, so whether the layer matches is decided
        // by the case's mask alone.
        o.setLayer(kEnemyLayer);
        o.setLocalScale(c.scale);
        o.setLocalRotation(Quat::aroundZ(c.zAngle));
        // The casts give both branches the common type Collider&; the two add() calls return
        // different types, which the conditional operator could not join by itself.
        Collider& col = c.box ? static_cast<Collider&>(o.add<BoxCollider>())
                              : static_cast<Collider&>(o.add<CircleCollider>());
        col.setOffset(c.offset);
    });
    auto& physics = scene().physics();
    auto hits = physics.overlapCircle(c.centre, c.radius, c.mask);
    // The whole list is compared, so a target reported twice fails just as a missing one does.
    EXPECT_EQ(namesIn(hits), c.found ? Names{"Target"} : Names{});
    // The circle questions that answer from the fixtures' boxes where they can agree on
    // every close call.
    EXPECT_EQ(physics.anyInCircle(c.centre, c.radius, c.mask), c.found);
    GameObject* nearest = physics.nearestInCircle(c.centre, c.radius, c.mask);
    // A null result is turned into a text before the comparison, so the cases that find nothing
    // never dereference it.
    EXPECT_EQ(nearest ? nearest->name() : "", c.found ? "Target" : "");
}

constexpr Vec3 kUnit{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapCircle,
    ::testing::Values(
        OverlapCase{"CircleTouching", false, kUnit, 0, {}, {2, 0}, 1.5f, kEnemies, true},
        OverlapCase{"CircleJustApart", false, kUnit, 0, {}, {2, 0}, 1.49f, kEnemies, false},
        OverlapCase{"BoxTouching", true, kUnit, 0, {}, {2, 0}, 1.5f, kEnemies, true},
        OverlapCase{"BoxApart", true, kUnit, 0, {}, {2, 0}, 1.4f, kEnemies, false},
        OverlapCase{"QueryInside", true, kUnit, 0, {}, {0.1f, 0}, 0.01f, kEnemies, true},
        OverlapCase{
            "OtherLayersOnly", false, kUnit, 0, {}, {0, 0}, 1, LayerMask{~kEnemies.bits}, false},
        OverlapCase{"EmptyMask", false, kUnit, 0, {}, {0, 0}, 1, LayerMask{}, false},
        // The larger scale axis sets a circle's radius: 0.5 x 2.
        OverlapCase{
            "ScaledCircleTouching", false, {2, 0.5f, 1}, 0, {}, {2, 0}, 1.0f, kEnemies, true},
        OverlapCase{
            "ScaledCircleApart", false, {2, 0.5f, 1}, 0, {}, {2, 0}, 0.95f, kEnemies, false},
        // A 3 x 0.3 box turned upright is thin along x.
        OverlapCase{"TurnedBoxAlongX", true, {3, 0.3f, 1}, 90, {}, {1, 0}, 0.1f, kEnemies, false},
        OverlapCase{"TurnedBoxAlongY", true, {3, 0.3f, 1}, 90, {}, {0, 1}, 0.1f, kEnemies, true},
        OverlapCase{"OffsetMovesTheShape", true, kUnit, 0, {2, 0}, {2, 0}, 0.1f, kEnemies, true},
        OverlapCase{"OffsetLeavesTheCentre", true, kUnit, 0, {2, 0}, {0, 0}, 0.1f, kEnemies, false},
        // The offset turns with the object: (2, 0) at 90 degrees lies at (0, 2).
        OverlapCase{"OffsetTurns", true, kUnit, 90, {2, 0}, {0, 2}, 0.1f, kEnemies, true}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Covers two ways of switching a collider off: its own enabled flag, and the active flag of its
// object. All three circles lie at the origin, so position cannot explain a missing name.
TEST_F(PhysicsQueries, OverlapSkipsDisabledAndInactiveColliders) {
    buildScene([](Scene& s) {
        for (const char* name : {"On", "Disabled", "Inactive"}) {
            GameObject& o = s.create(name);
            o.setLayer(kEnemyLayer);
            // The std::string makes this a comparison of text; two const char* would compare
            // addresses.
            o.add<CircleCollider>().setEnabled(name != std::string("Disabled"));
        }
    });
    scene().require("Inactive").setActive(false);
    EXPECT_EQ(namesIn(scene().physics().overlapCircle({0, 0}, 1, kEnemies)), Names{"On"});
    // Two of the three objects still count a body although the query reports one, so being skipped
    // by a query and having no body are separate matters.
    EXPECT_EQ(scene().physics().bodyCount(), 2u);
}

// No step() runs between setPosition() and the queries, so they must answer from the object's new
// place and not from where the last step left the body.
TEST_F(PhysicsQueries, OverlapSeesWhereGameCodeJustMovedAnObject) {
    buildScene([](Scene& s) {
        GameObject& o = s.create("Enemy");
        o.setLayer(kEnemyLayer);
        o.add<CircleCollider>();
        o.add<engine::RigidBody>();
    });
    // Lets the simulation run with the body at its old place first; in a scene that was never
    // stepped a stale position could go unnoticed.
    step(3);
    scene().require("Enemy").setPosition({10, 0, 0});
    auto& physics = scene().physics();
    // At x = 10 the circle reaches back to 9.5, far outside the query of radius 1 at the origin,
    // so a hit here would mean the old place is still in use.
    EXPECT_TRUE(physics.overlapCircle({0, 0}, 1, kEnemies).empty());
    EXPECT_EQ(namesIn(physics.overlapCircle({10, 0}, 1, kEnemies)), Names{"Enemy"});
}

TEST_F(PhysicsQueries, AShapeFollowsItsObjectsScaleDuringPlayAndNeverItsDrawnScale) {
    buildScene([](Scene& s) {
        GameObject& o = s.create("Enemy");
        o.setLayer(kEnemyLayer);
        o.add<CircleCollider>();
    });
    step(3);
    auto& physics = scene().physics();
    GameObject& enemy = scene().require("Enemy");
    // At scale 1 the circle ends at x = 0.5 and the query begins at x = 1, so they are half a unit
    // apart.
    EXPECT_TRUE(physics.overlapCircle({2, 0}, 1, kEnemies).empty());
    // Doubles the radius to 1, so the circle now touches the query at x = 1. The next check comes
    // before a step, so the new scale has to count at once.
    enemy.setLocalScale({2, 2, 1});
    EXPECT_EQ(physics.overlapCircle({2, 0}, 1, kEnemies).size(), 1u);
    // A softened effect draws the object at scale 1 while it plays at scale 2, and the other
    // way round.
    enemy.setDrawnScaleOffset({-1, -1, 0});
    // The step gives the drawn scale a chance to leak into the shape; the circle must still have
    // radius 1 afterwards.
    step(1);
    EXPECT_EQ(physics.overlapCircle({2, 0}, 1, kEnemies).size(), 1u);
    // The opposite case: drawn at scale 2 but playing at 1, the circle must shrink back to 0.5 and
    // miss the query.
    enemy.setLocalScale({1, 1, 1});
    enemy.setDrawnScaleOffset({1, 1, 0});
    step(1);
    EXPECT_TRUE(physics.overlapCircle({2, 0}, 1, kEnemies).empty());
}

TEST_F(PhysicsQueries, EachColliderOfAnObjectIsReportedOnce) {
    buildScene([](Scene& s) {
        GameObject& o = s.create("TwoShapes");
        o.setLayer(kEnemyLayer);
        o.add<CircleCollider>();
        // The box spans x 0 to 1 and the circle -0.5 to 0.5, so both lie wholly inside the query
        // of radius 2.
        o.add<BoxCollider>().setOffset({0.5f, 0});
    });
    auto hits = scene().physics().overlapCircle({0, 0}, 2, kEnemies);
    // An ASSERT, because the next line indexes two hits and must not run with fewer.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NE(hits[0], hits[1]);
    EXPECT_EQ(scene().physics().bodyCount(), 1u) << "one body per object";
}

// --- nearestInCircle and anyInCircle -----------------------------------------------------------

/// What a tank asks of overlapCircle(): the object nearest the centre, the first of equals.
GameObject* nearestByHand(const std::vector<Collider*>& hits, Vec2 centre) {
    // Measures to the object's position, not to the collider's edge or offset, so a large shape
    // whose edge is closer does not win over an object whose position is nearer.
    const auto distance = [centre](const Collider* c) {
        return (c->object().position().xy() - centre).length();
    };
    // min_element returns the first of several equal smallest elements, so a tie goes to the one
    // that comes earlier in the overlap list.
    const auto first = std::min_element(
        hits.begin(), hits.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); });
    return first == hits.end() ? nullptr : &(*first)->object();
}

struct CrowdCase {
    const char* label;
    int objects;  // a few (the bodies are walked) or many (Box2D's tree is asked)
    // Fixed seeds make a failing crowd come back on the next run with the same standard library.
    unsigned seed;
};

class CircleQuestions : public PhysicsQueries, public ::testing::WithParamInterface<CrowdCase> {};

// Objects on a half-unit grid (so that many lie equally far from a query's centre, some on
// the same spot), boxes and circles, turned and scaled, some disabled or on another layer,
// half of them walked by their position between queries as enemies are.
TEST_P(CircleQuestions, AnswerAsTheOverlapListDoes) {
    const CrowdCase& c = GetParam();
    std::mt19937 random(c.seed);
    // Gives multiples of 0.5, for example -6 to 6 for grid(12). Halves are exact in a float, so
    // equal distances compare equal with == and ties really occur.
    auto grid = [&](int cells) {
        return 0.5f * static_cast<float>(std::uniform_int_distribution<int>(-cells, cells)(random));
    };
    // Draws 0 to 99, so chance(85) holds for 85 of the 100 values. It shares the generator with
    // grid(): a draw added or removed anywhere changes the whole crowd after it.
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    buildScene([&](Scene& s) {
        // Apart, as enemies are: nothing pushes anything.
        for (int a : {kEnemyLayer, kEnemyLayer + 1})
            for (int b : {kEnemyLayer, kEnemyLayer + 1})
                s.physics().setLayersMeet(a, b, false);
        for (int i = 0; i < c.objects; ++i) {
            GameObject& o = s.create("Object" + std::to_string(i));
            o.setLayer(chance(85) ? kEnemyLayer : kEnemyLayer + 1);
            // Inside braces the two draws are made from left to right; as plain function arguments
            // their order would be up to the compiler.
            o.setLocalPosition({grid(12), grid(12), 0});
            // grid(90) spans -45 to 45 in halves, so doubling it gives whole degrees from -90 to
            // 90.
            if (chance(30)) o.setLocalRotation(Quat::aroundZ(grid(90) * 2));
            if (chance(20)) o.setLocalScale({1 + grid(2), 1 + grid(2), 1});
            Collider& collider = chance(50) ? static_cast<Collider&>(o.add<BoxCollider>())
                                            : static_cast<Collider&>(o.add<CircleCollider>());
            collider.setEnabled(chance(90));
            if (chance(50)) o.add<engine::RigidBody>();
        }
    });
    auto& physics = scene().physics();
    int ties = 0, found = 0;
    for (int round = 0; round < 30; ++round) {
        // Moves the objects that have a RigidBody without stepping, so the 40 queries below must
        // see positions the simulation has not yet run with. A quarter is exact in a float too, so
        // the subtraction does not blur ties.
        for (auto& o : scene().roots())
            if (o->get<engine::RigidBody>()) o->setPosition(o->position() - Vec3{0, 0.25f, 0});
        for (int query = 0; query < 40; ++query) {
            const Vec2 centre{grid(10), grid(10)};
            const float radius = 0.5f + grid(8);
            const auto hits = physics.overlapCircle(centre, radius, kEnemies);
            // The overlap list is the reference here: the two quicker questions are held to
            // whatever it answers, including its order among equals.
            GameObject* expected = nearestByHand(hits, centre);
            // Compares pointers, so among equally near objects the very same one must be chosen,
            // not just one at the same distance.
            EXPECT_EQ(physics.nearestInCircle(centre, radius, kEnemies), expected)
                << "round " << round << ", centre " << centre.x << " " << centre.y << ", radius "
                << radius;
            EXPECT_EQ(physics.anyInCircle(centre, radius, kEnemies), !hits.empty());
            found += expected != nullptr;
            // Counts other objects exactly as far away as the chosen one. The loop body runs only
            // with hits, and then expected is not null.
            for (Collider* hit : hits)
                ties += hit->object().name() != expected->name() &&
                        (hit->object().position().xy() - centre).length() ==
                            (expected->position().xy() - centre).length();
        }
        step();
    }
    // The crowd is made to hold both: queries that find something, and equally near others.
    EXPECT_GT(found, 0);
    // Without ties and finds the comparisons above could pass on empty answers and never test
    // which of two equals wins.
    EXPECT_GT(ties, 0);
}

// The object counts are meant to fall on both sides of the point where the engine changes from
// walking the bodies to asking the tree; if that point moves, these numbers may have to move with
// it.
INSTANTIATE_TEST_SUITE_P(Crowds, CircleQuestions,
                         ::testing::Values(CrowdCase{"FewBodies", 40, 1},
                                           CrowdCase{"FewBodiesAgain", 60, 2},
                                           CrowdCase{"ManyBodies", 200, 3}),
                         [](const auto& tested) { return std::string(tested.param.label); });

// --- BoxCollider::bounds -----------------------------------------------------------------------

struct BoundsCase {
    const char* label;
    Vec3 position;
    float zAngle;
    Vec3 scale;
    Vec2 size;
    Vec2 offset;
    Aabb expected;
};

class BoxBounds : public PhysicsQueries, public ::testing::WithParamInterface<BoundsCase> {};

// The bounds are read right after the scene is built, with no step in between. The small tolerance
// allows for the rounding of a rotation's sine and cosine.
TEST_P(BoxBounds, IsTheExactBoxOfTheTransformedRectangle) {
    const BoundsCase& c = GetParam();
    buildScene([&](Scene& s) {
        GameObject& o = s.create("Area");
        o.setLocalPosition(c.position);
        o.setLocalRotation(Quat::aroundZ(c.zAngle));
        o.setLocalScale(c.scale);
        auto& box = o.add<BoxCollider>();
        box.setSize(c.size);
        box.setOffset(c.offset);
    });
    Aabb b = scene().require("Area").require<BoxCollider>().bounds();
    EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f);
    EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f);
    EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f);
    EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f);
}

// Half the diagonal of a unit square, √2 / 2: turned by 45 degrees, the corner (0.5, 0.5) lands at
// (0, 0.7071).
constexpr float kHalfDiagonal = 0.70710678f;

// Plain has its centre at (1, 2) and half sizes 1 and 0.5, giving x 0 to 2 and y 1.5 to 2.5; its z
// of 5 plays no part. Upright swaps the half sizes: x 0.5 to 1.5, y 1 to 3. In MirroredOffset the
// scale of -1 moves the centre from (1, 0) to (-1, 0), and min must still be below max although
// the scale is negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxBounds,
    ::testing::Values(
        BoundsCase{"Plain", {1, 2, 5}, 0, kUnit, {2, 1}, {}, {{0, 1.5f}, {2, 2.5f}}},
        BoundsCase{"Upright", {1, 2, 0}, 90, kUnit, {2, 1}, {}, {{0.5f, 1}, {1.5f, 3}}},
        BoundsCase{"Diagonal",
                   {},
                   45,
                   kUnit,
                   {1, 1},
                   {},
                   {{-kHalfDiagonal, -kHalfDiagonal}, {kHalfDiagonal, kHalfDiagonal}}},
        // Offset (1, 0) scaled by 2 spans x 1..3, then turns upright.
        BoundsCase{
            "ScaledOffsetTurned", {}, 90, {2, 1, 1}, {1, 1}, {1, 0}, {{-0.5f, 1}, {0.5f, 3}}},
        BoundsCase{
            "MirroredOffset", {}, 0, {-1, 1, 1}, {1, 1}, {1, 0}, {{-1.5f, -0.5f}, {-0.5f, 0.5f}}}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(PhysicsQueries, BoundsFollowTheParentsTransform) {
    buildScene([](Scene& s) {
        GameObject& parent = s.create("Field");
        parent.setLocalPosition({10, 0, 0});
        // The parent scales first, then turns, then moves: the child's (1, 0) becomes (2, 0), then
        // (0, 2), then (10, 2). The child has no turn of its own, so its box is upright through
        // the parent alone.
        parent.setLocalRotation(Quat::aroundZ(90));
        parent.setLocalScale({2, 2, 1});
        GameObject& area = s.create("Area", &parent);
        area.setLocalPosition({1, 0, 0});  // world (10, 2)
        area.add<BoxCollider>().setSize({2, 1});
    });
    Aabb b = scene().require("Field/Area").require<BoxCollider>().bounds();
    // A 4 x 2 box turned upright around (10, 2).
    EXPECT_NEAR(b.min.x, 9, 1e-4f);
    // The size 2 x 1 doubles to 4 x 2 and stands upright, so it reaches 1 to each side of x = 10
    // and 2 above and below y = 2.
    EXPECT_NEAR(b.max.x, 11, 1e-4f);
    EXPECT_NEAR(b.min.y, 0, 1e-4f);
    EXPECT_NEAR(b.max.y, 4, 1e-4f);
}

// --- collidersAt --------------------------------------------------------------------------------

TEST_F(PhysicsQueries, APointFindsTheEnabledCollidersUnderItInTheOrderTheyCame) {
    buildScene([](Scene& s) {
        for (const char* name : {"First", "Off", "Second", "Aside"}) {
            GameObject& o = s.create(name);
            // Triggers are found like other colliders; the flag must not hide them from a point
            // query.
            o.add<BoxCollider>().setTrigger(true);
        }
        s.require("Off").require<BoxCollider>().setEnabled(false);
        // Moves this box to x 2.5 to 3.5, away from the point, while the other three stay stacked
        // at the origin.
        s.require("Aside").setLocalPosition({3, 0, 0});
    });
    std::vector<std::string> names;
    for (Collider* c : scene().physics().collidersAt({0.2f, -0.3f}))
        names.push_back(c->object().name());
    // The list is compared in order, so the colliders must come back as their objects were
    // created.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(PhysicsQueries, NothingUnderAnEmptyPoint) {
    buildScene([](Scene& s) { s.create("Box").add<BoxCollider>(); });
    EXPECT_TRUE(scene().physics().collidersAt({0.6f, 0}).empty());
    // The unit box ends at 0.5, so 0.6 is outside. (0.45, 0.45) lies about 0.64 from the centre,
    // inside the box's corner but beyond a circle of radius 0.5, so the box's true shape must be
    // tested.
    EXPECT_EQ(scene().physics().collidersAt({0.45f, 0.45f}).size(), 1u);
}

// --- layer names --------------------------------------------------------------------------------

TEST_F(PhysicsQueries, LayerNamesAreLimitedToSixteen) {
    buildScene([](Scene&) {});
    auto& physics = scene().physics();
    physics.setLayerNames({"Default", "Enemy"});
    // A layer's number is its place in the list, counted from 0; an unknown name gives -1 and does
    // not throw.
    EXPECT_EQ(physics.layerIndex("Enemy"), 1);
    EXPECT_EQ(physics.layerIndex("Missing"), -1);
    // Layers meet unless told otherwise, also those without a name, as 15 is here.
    EXPECT_TRUE(physics.layersMeet(0, 15));
    physics.setLayersMeet(1, 4, false);
    // Set as (1, 4) and read as (4, 1): a pair has no order.
    EXPECT_FALSE(physics.layersMeet(4, 1));
    EXPECT_THROW(physics.setLayerNames(std::vector<std::string>(17, "L")), engine::EngineError);
    // Layers run from 0 to 15, so 16 is the first number refused, as 17 names are one too many
    // above.
    EXPECT_THROW(physics.setLayersMeet(0, 16, false), engine::EngineError);
}

}  // namespace
