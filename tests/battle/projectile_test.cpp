// The tanks' projectiles: the homing Bullet, the straight BulletGun and the splinter fragment
// BulletSmall: facing, velocities, lifetimes, hits, and the fragment's collider delay.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "battle/Bullet.h"
#include "battle/BulletGun.h"
#include "battle/BulletSmall.h"
#include "battle/Homing.h"
#include "enemy_support.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/support/WorldFixture.h"

namespace {

using battle::Bullet;
using battle::BulletGun;
using battle::BulletSmall;
using battle::enemyHealth;
using namespace battle_test;

/// The z angle in [0, 360) of a velocity.
float headingDegrees(engine::Vec2 v) {
    // atan2 answers in (-180, 180], so the negative half is shifted by a full turn to compare with
    // eulerAngles().z: a velocity of (0, -5) gives -90 and becomes 270.
    const float d = std::atan2(v.y, v.x) * engine::kRad2Deg;
    return d < 0 ? d + 360 : d;
}

void expectSameVelocity(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

// --- the unit direction and the facing -------------------------------------------------------

struct FacingCase {
    engine::Vec3 offset;  // target minus projectile
    float degrees;        // z angle in [0, 360)
};

class FacingTest : public ::testing::TestWithParam<FacingCase> {};

TEST_P(FacingTest, LocalXPointsAtTheTarget) {
    // The projectile stands at (1, 1, 0) and not at the origin, so a direction taken from the
    // target's position alone would fail. For the offset (0, 2, 0) the target is (1, 3, 0), the
    // unit direction (0, 1, 0) and the angle 90.
    const engine::Vec3 n =
        battle::unitDirection({1, 1, 0}, engine::Vec3{1, 1, 0} + GetParam().offset);
    // The angle goes through a quaternion and back so that it is compared in the engine's own
    // range: straight down has to read 270 whether facingDegrees gives -90 or 270.
    const engine::Vec3 euler = engine::Quat::aroundZ(battle::facingDegrees(n)).eulerAngles();
    EXPECT_NEAR(euler.z, GetParam().degrees, 1e-3);
}

// The last two cases have no usable direction. The offset of 0.000005 on both axes is about
// 0.000007 long, under the threshold, so it faces 0, while the same diagonal at (1, 1, 0) faces
// 45.
INSTANTIATE_TEST_SUITE_P(Cases, FacingTest,
                         ::testing::Values(FacingCase{{3, 0, 0}, 0}, FacingCase{{0, 2, 0}, 90},
                                           FacingCase{{-1, 0, 0}, 180}, FacingCase{{0, -5, 0}, 270},
                                           FacingCase{{1, 1, 0}, 45},
                                           FacingCase{{0, 0, 0}, 0},  // same point
                                           FacingCase{{0.000005f, 0.000005f, 0}, 0}));

TEST(UnitDirectionTest, CountsZButIsZeroWithinTheThreshold) {
    // The distance is 5, so the parts are 3/5 and 4/5. If z were left out of the length, n.x would
    // be 1.
    const engine::Vec3 n = battle::unitDirection({0, 0, 0}, {3, 0, 4});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    // The result must be exactly zero here, not the unit vector (1, 0, 0) that plain normalising
    // would give.
    EXPECT_EQ(battle::unitDirection({0, 0, 0}, {0.00001f, 0, 0}), (engine::Vec3{}));
}

// --- projectiles in a scene -------------------------------------------------------------------

class ProjectileTest : public testing_support::WorldFixture {
  protected:
    // A failure swallowed by the engine (one warning line) would otherwise go unseen.
    void TearDown() override { EXPECT_EQ(warnings(*world), std::vector<std::string>{}); }

    /// Rewards, two enemies ("Target" at (0, 6), "Bystander" at (6, 6); 10 hit points each,
    /// standing still), the hit effect and the three projectile templates.
    void build(const std::function<void(engine::Scene&)>& extra = {}) {
        buildScene([&](engine::Scene& s) {
            setUpLayers(s);
            addRewards(s);
            engine::GameObject& boom = addMarkerTemplate(s, "Boom");
            engine::GameObject& hitFx = addMarkerTemplate(s, "Spark");
            for (auto [name, at] : {std::pair{"Target", engine::Vec3{0, 6, 0}},
                                    std::pair{"Bystander", engine::Vec3{6, 6, 0}}}) {
                engine::GameObject& e = s.create(name);
                e.setLocalPosition(at);
                auto& health = makeEnemy(s, e, "Enemy", &boom, nullptr, nullptr);
                // Ten points outlast any single hit dealt in these tests, so the damage can be
                // read from what is left: a hit of 3 leaves 7.
                health.hitPoints = 10;
                // Standing enemies keep the directions to them fixed, so velocities and angles
                // have exact expected values. A test that needs a moving enemy sets the speed
                // after build().
                health.speed = 0;
            }
            addProjectileTemplate<Bullet>(s, "Bullet", &hitFx);
            addProjectileTemplate<BulletGun>(s, "BulletGun", &hitFx);
            engine::GameObject& small =
                addProjectileTemplate<BulletSmall>(s, "BulletSmall", nullptr);
            // Set on the template because the tests fire clones and read the collider through this
            // pointer to follow its delay.
            small.require<BulletSmall>().bulletCollider = &small.require<engine::CircleCollider>();
            if (extra) extra(s);
        });
    }

    // Makes a projectile template with a trigger collider, a body and the behaviour P. The body is
    // linked to the behaviour here, since the tests read velocities through rb.
    template <class P>
    engine::GameObject& addProjectileTemplate(engine::Scene& s, const std::string& name,
                                              engine::GameObject* vfx) {
        engine::GameObject& p = s.createTemplate(name);
        p.setLayer(kProjectileLayer);
        auto& c = p.add<engine::CircleCollider>();
        c.setRadius(0.1f);
        c.setTrigger(true);
        auto& body = p.add<engine::RigidBody>();
        auto& behaviour = p.add<P>();
        behaviour.rb = &body;
        // The branch is dropped at compile time for BulletSmall, so P needs a vfx member only when
        // it is one of the other two kinds. A plain if would have to compile for all three.
        if constexpr (!std::is_same_v<P, BulletSmall>) {
            if (vfx) behaviour.vfx = vfx->ref();
        }
        return p;
    }

    // Clones a template and returns the behaviour on the clone, which the scene names with
    // "(Clone)" added. build() must have run, because the template lookup is dereferenced at once.
    // The reference is good only while the projectile exists.
    template <class P>
    P& fire(const std::string& name, engine::Vec3 at, engine::Quat rotation = {}) {
        return scene().clone(*scene().findTemplate(name), at, rotation).template require<P>();
    }
    engine::GameObject& enemyObject(const std::string& name) { return only(scene(), name); }
    enemyHealth& enemy(const std::string& name) { return enemyObject(name).require<enemyHealth>(); }
    engine::Collider& colliderOf(const std::string& name) {
        return enemyObject(name).require<engine::Collider>();
    }
    // A collider whose object has the given tag but no enemyHealth. Tests hand it straight to
    // onContactBegin, so its place in the scene doesn't matter.
    engine::Collider& stranger(const std::string& tag) {
        engine::GameObject& o = scene().create("Stranger");
        o.tag = tag;
        return o.add<engine::BoxCollider>();
    }
};

// --- Bullet -----------------------------------------------------------------------------------

TEST_F(ProjectileTest, BulletSetTargetStoresAndFaces) {
    build();
    auto& b = fire<Bullet>("Bullet", {3, 6, 0});
    // The Target at (0, 6) lies straight to the left of (3, 6), hence 180 degrees. No frame is run
    // in this test, so the turn has to happen inside SetTarget.
    b.SetTarget(enemyObject("Target").ref(), 4, 12.5f);
    EXPECT_EQ(b.bulletDamage, 4);
    EXPECT_FLOAT_EQ(b.bulletSpeed, 12.5f);
    EXPECT_NEAR(b.object().eulerAngles().z, 180, 1e-3);
}

TEST_F(ProjectileTest, BulletChasesItsTarget) {
    build();
    auto& b = fire<Bullet>("Bullet", {0, 0, 0});
    b.SetTarget(enemyObject("Target").ref(), 1, 5);
    step(3);
    EXPECT_NEAR(b.rb->velocity().x, 0, 1e-4);
    EXPECT_NEAR(b.rb->velocity().y, 5, 1e-4);
    EXPECT_NEAR(b.object().eulerAngles().z, 90, 1e-3);
    // After three frames at speed 5 the bullet is only about 0.25 up, so the new direction is
    // almost purely along x and nearly the whole speed of 5 shows up in velocity.x.
    enemyObject("Target").setPosition({4, 0, 0});
    step(2);
    EXPECT_GT(b.rb->velocity().x, 4.9f);  // turned toward the moved target
    EXPECT_NEAR(b.object().eulerAngles().z, headingDegrees(b.rb->velocity()), 1e-2);
}

TEST_F(ProjectileTest, BulletFliesOnAfterItsTargetDiesAndHitsTheNextEnemy) {
    build();
    // Fired straight up at the Bystander, which dies in flight.
    auto& b = fire<Bullet>("Bullet", {6, 0, 0});
    // Six units at speed 6 take about a second, so the five frames below end well before the
    // bullet could reach the Bystander.
    b.SetTarget(enemyObject("Bystander").ref(), 3, 6);
    step(5);
    // Velocity and facing are taken before the target is destroyed, as the reference for free
    // flight afterwards.
    const engine::Vec2 velocity = b.rb->velocity();
    const float facing = b.object().eulerAngles().z;
    scene().destroy(enemyObject("Bystander"));
    // Another enemy stands in the way further up.
    engine::GameObject& next =
        scene().clone(enemyObject("Target"), {6, 9, 0}, engine::Quat::identity());
    step(5);
    // The reference to the destroyed target must read as empty; the bullet then keeps flying with
    // what it had.
    EXPECT_FALSE(b.target);
    expectSameVelocity(b.rb->velocity(), velocity);
    EXPECT_FLOAT_EQ(b.object().eulerAngles().z, facing);
    // About 8 units remain to the enemy at y = 9, some 1.3 s at speed 6, so two seconds are enough
    // for the hit. It was cloned with 10 hit points and loses 3.
    runFor(2);
    EXPECT_EQ(next.require<enemyHealth>().hitPoints, 7);
    EXPECT_EQ(liveRoots(scene(), "Bullet(Clone)").size(), 0u);
    EXPECT_EQ(liveRoots(scene(), "Spark(Clone)").size(), 1u);
}

TEST_F(ProjectileTest, BulletDamagesWhateverEnemyItTouches) {
    build();
    auto& b = fire<Bullet>("Bullet", {1, 2, 0});
    b.SetTarget(enemyObject("Target").ref(), 3, 5);
    // None of these tags marks an enemy, so the contacts must neither use up the bullet nor leave
    // an effect. The handler is called directly, without a physics step.
    for (const char* tag : {"", "playerbase", "EnemyBullet", "stop"})
        b.onContactBegin(stranger(tag));
    EXPECT_FALSE(b.object().destroyRequested());
    EXPECT_EQ(liveRoots(scene(), "Spark(Clone)").size(), 0u);

    // The damage goes to the enemy touched, not to the one aimed at: the Bystander drops from 10
    // to 7 and the Target keeps 10.
    b.onContactBegin(colliderOf("Bystander"));
    EXPECT_EQ(enemy("Bystander").hitPoints, 7);
    EXPECT_EQ(enemy("Target").hitPoints, 10);
    // The effect appears where the bullet is, (1, 2), not at the enemy's position (6, 6).
    EXPECT_EQ(only(scene(), "Spark(Clone)").position(), (engine::Vec3{1, 2, 0}));
    // Destruction is only requested at this point; the object stays until the engine removes it,
    // which is why b can still be used below.
    EXPECT_TRUE(b.object().destroyRequested());
    // Nothing guards a second contact reported before the removal takes effect.
    b.onContactBegin(colliderOf("Target"));
    EXPECT_EQ(enemy("Target").hitPoints, 7);
}

TEST_F(ProjectileTest, BulletWithoutEffectStillHits) {
    build();
    auto& b = fire<Bullet>("Bullet", {1, 2, 0});
    // The template carries an effect, so it is cleared on this clone to reach the path without
    // one. The hit still counts: 10 - 2 = 8.
    b.vfx.reset();
    b.SetTarget(enemyObject("Target").ref(), 2, 5);
    b.onContactBegin(colliderOf("Target"));
    EXPECT_EQ(enemy("Target").hitPoints, 8);
    EXPECT_TRUE(b.object().destroyRequested());
    EXPECT_EQ(liveRoots(scene(), "Spark(Clone)").size(), 0u);
}

TEST_F(ProjectileTest, RocketEnemiesAreHitToo) {
    build();
    // Retagged after build(), so the collider and health are the same as before and only the tag
    // differs. The hit has to count under this tag too: 10 - 6 = 4.
    enemyObject("Bystander").tag = "EnemyRocket";
    auto& b = fire<BulletGun>("BulletGun", {0, 0, 0});
    b.SetTarget(enemyObject("Target").ref(), 6, 5);
    b.onContactBegin(colliderOf("Bystander"));
    EXPECT_EQ(enemy("Bystander").hitPoints, 4);
}

struct LifetimeCase {
    const char* templateName;
    float lifetime;
};

class ProjectileLifetimeTest : public ProjectileTest,
                               public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(ProjectileLifetimeTest, ExpiresAfterItsTimerFromTheFirstFrame) {
    build();
    // Far from both enemies and given no target, so that only the timer can remove it.
    engine::GameObject& p = scene().clone(*scene().findTemplate(GetParam().templateName),
                                          {-20, -20, 0}, engine::Quat::identity());
    // The kind is known only by its template name, so each component is tried against the three
    // types; a cast that doesn't fit gives null. The lifetime is set before the first frame, from
    // which the timer runs.
    for (auto& c : p.components()) {
        if (auto* b = dynamic_cast<Bullet*>(c.get())) b->bulletDelletTimer = GetParam().lifetime;
        if (auto* g = dynamic_cast<BulletGun*>(c.get())) g->bulletDelletTimer = GetParam().lifetime;
        if (auto* s = dynamic_cast<BulletSmall*>(c.get()))
            s->bulletDelletTimer = GetParam().lifetime;
    }
    const std::string clone = std::string(GetParam().templateName) + "(Clone)";
    step();  // first frame
    // The two checks bracket the expiry: with a lifetime of 1.5 s the clone must exist at 1.45 s
    // and be gone at 1.55 s.
    runFor(GetParam().lifetime - 0.05f);
    EXPECT_EQ(liveRoots(scene(), clone).size(), 1u);
    runFor(0.1f);
    EXPECT_EQ(liveRoots(scene(), clone).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectileLifetimeTest,
                         ::testing::Values(LifetimeCase{"Bullet", 3},
                                           LifetimeCase{"BulletGun", 1.5f},
                                           LifetimeCase{"BulletSmall", 2}));

// --- BulletGun --------------------------------------------------------------------------------

TEST_F(ProjectileTest, GunSetTargetLogsTheDamageAlone) {
    build();
    // Drops whatever building the scene logged, so that the single line counted below comes from
    // SetTarget.
    world->log().clearCaptured();
    auto& g = fire<BulletGun>("BulletGun", {0, 0, 0});
    g.SetTarget(enemyObject("Target").ref(), 12, 9);
    ASSERT_EQ(world->log().captured().size(), 1u);
    EXPECT_EQ(world->log().captured()[0].text, "12");
    EXPECT_EQ(world->log().captured()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(g.bulletDamage, 12);
    EXPECT_FLOAT_EQ(g.bulletSpeed, 9);
}

struct DirectionCase {
    engine::Vec2 direction;
    float distancePerSecond;
};

class GunDirectionTest : public ProjectileTest,
                         public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(GunDirectionTest, FliesAlongTheDirectionTimesTheSpeed) {
    build();
    // The starting turn of 30 degrees matches none of the flight directions, so any turning toward
    // the flight or the target would show in the last check.
    auto& g = fire<BulletGun>("BulletGun", {-10, -10, 0}, engine::Quat::aroundZ(30));
    g.SetTarget(enemyObject("Target").ref(), 1, 4);
    g.SetDirection(GetParam().direction);
    step();  // first frame
    // Measured from after the first frame, so that exactly the following second of flight is
    // compared.
    const engine::Vec3 start = g.object().position();
    runFor(1);
    const float expected = GetParam().distancePerSecond;
    // The 5 percent allows for frame rounding; the fixed 0.01 keeps a tolerance when the expected
    // distance is 0. For 4 units the margin is 0.21.
    EXPECT_NEAR((g.object().position() - start).length(), expected, 0.05f * expected + 0.01f);
    EXPECT_NEAR(g.object().eulerAngles().z, 30, 1e-3);  // never turned
}

// The distance is the direction's length times the speed of 4: (0.6, 0.8) has length 1 and gives
// 4, (0, 0.5) gives 2 and (-2, 0) gives 8.
INSTANTIATE_TEST_SUITE_P(Cases, GunDirectionTest,
                         ::testing::Values(DirectionCase{{0, 0}, 0},  // stays where made
                                           DirectionCase{{0, 1}, 4}, DirectionCase{{0.6f, 0.8f}, 4},
                                           DirectionCase{{0, 0.5f}, 2},  // not normalised
                                           DirectionCase{{-2, 0}, 8}));

TEST_F(ProjectileTest, GunHitAlwaysLeavesItsEffect) {
    build();
    auto& g = fire<BulletGun>("BulletGun", {2, 3, 0});
    g.SetTarget(enemyObject("Target").ref(), 5, 4);
    g.onContactBegin(stranger("Stranger"));
    EXPECT_FALSE(g.object().destroyRequested());
    g.onContactBegin(colliderOf("Target"));
    EXPECT_EQ(enemy("Target").hitPoints, 5);
    EXPECT_EQ(only(scene(), "Spark(Clone)").position(), (engine::Vec3{2, 3, 0}));
    EXPECT_TRUE(g.object().destroyRequested());
}

TEST_F(ProjectileTest, GunClonesSlowTheEnemiesTheyTouch) {
    build();
    auto& g = fire<BulletGun>("BulletGun", {0, 3, 0});
    // build() leaves the speed at 0, where slowing could not be seen. One hit takes 2 down to 1.6.
    enemy("Target").speed = 2;
    g.SetTarget(enemyObject("Target").ref(), 1, 10);
    g.SetDirection({0, 1});
    // The contact comes from the physics here, not from a direct call: the 3 units up to the
    // Target take about 0.3 s at speed 10.
    runFor(1);
    EXPECT_EQ(enemy("Target").hitPoints, 9);
    EXPECT_FLOAT_EQ(enemy("Target").speed, 1.6f);
}

// --- BulletSmall ------------------------------------------------------------------------------

TEST_F(ProjectileTest, FragmentKeepsItsTemplatesDamageAndSpeed) {
    build();
    auto& f = fire<BulletSmall>("BulletSmall", {0, 0, 0});
    // Of the three arguments only the target is taken. The damage of 1 and speed of 2 checked
    // below are the component's own values, which build() doesn't touch.
    f.SetTarget(enemyObject("Target").ref(), 50, 40);
    EXPECT_EQ(f.bulletDamage, 1);
    EXPECT_FLOAT_EQ(f.bulletSpeed, 2);
    EXPECT_EQ(f.target, enemyObject("Target").ref());
    step(3);
    EXPECT_NEAR(f.rb->velocity().y, 2, 1e-4);
    // The Target is straight above, where a Bullet would face 90 degrees; the fragment keeps 0.
    EXPECT_NEAR(f.object().eulerAngles().z, 0, 1e-3);  // chases without turning
}

TEST_F(ProjectileTest, FragmentColliderIsOffForHalfASecond) {
    build();
    auto& f = fire<BulletSmall>("BulletSmall", {0, 0, 0});
    step();  // first frame
    EXPECT_FALSE(f.bulletCollider->enabled());
    // The checks at 0.45 s and 0.55 s after the first frame enclose the half second at which the
    // collider comes on.
    runFor(0.45f);
    EXPECT_FALSE(f.bulletCollider->enabled());
    runFor(0.1f);
    EXPECT_TRUE(f.bulletCollider->enabled());
}

TEST_F(ProjectileTest, FragmentOnAnEnemyHitsOnlyOnceItsColliderIsOn) {
    build();
    // Made right on the Target, chasing it: it overlaps from the start.
    auto& f = fire<BulletSmall>("BulletSmall", {0, 6, 0});
    f.target = enemyObject("Target").ref();
    runFor(0.45f);
    EXPECT_EQ(enemy("Target").hitPoints, 10);
    EXPECT_EQ(liveRoots(scene(), "BulletSmall(Clone)").size(), 1u);
    // This passes the half second with about 0.15 s to spare for the contact. An overlap that
    // began while the collider was off must still be reported once it is on.
    runFor(0.2f);
    EXPECT_EQ(enemy("Target").hitPoints, 9);
    EXPECT_EQ(liveRoots(scene(), "BulletSmall(Clone)").size(), 0u);
}

TEST_F(ProjectileTest, FragmentWithoutTargetKeepsItsLastVelocity) {
    build();
    auto& f = fire<BulletSmall>("BulletSmall", {-3, -3, 0});
    f.target = enemyObject("Bystander").ref();
    step(3);
    const engine::Vec2 velocity = f.rb->velocity();
    // Makes sure the fragment was really chasing, at about (1.41, 1.41) for its speed of 2.
    // Otherwise two zero velocities would pass the comparison at the end.
    EXPECT_GT(velocity.length(), 1.9f);
    scene().destroy(enemyObject("Bystander"));
    step(5);
    EXPECT_FALSE(f.target);
    expectSameVelocity(f.rb->velocity(), velocity);
}

TEST_F(ProjectileTest, ProjectileAtItsTargetsPointGetsNoVelocity) {
    build();
    auto& b = fire<Bullet>("Bullet", {0, 6, 0});
    b.SetTarget(enemyObject("Target").ref(), 1, 5);
    EXPECT_NEAR(b.object().eulerAngles().z, 0, 1e-4);
    // Starts from a velocity other than zero, to show that the tick overwrites it instead of
    // leaving it alone.
    b.rb->setVelocity({3, 3});
    // Called directly, since a whole step could move the bullet off the target's point and give it
    // a direction again.
    b.onPhysicsTick();
    EXPECT_EQ(b.rb->velocity(), (engine::Vec2{0, 0}));
}

}  // namespace
