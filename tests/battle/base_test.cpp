// The player's base: the hit-point label, rocket crashes, enemy shots, the ship's punch and the
// defeat screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/enemyBullet.h"
#include "battle/enemyHealth.h"
#include "battle/hpBase.h"
#include "enemy_support.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

using battle::enemyBullet;
using battle::enemyHealth;
using battle::hpBase;
using namespace battle_test;

// Builds a small scene around one base and calls its contact handler directly, so a test decides
// exactly which object hits and how often. Only the last test lets physics bring about the
// contact.
class BaseTest : public testing_support::WorldFixture {
  protected:
    // A failure swallowed by the engine (one warning line) would otherwise go unseen.
    void TearDown() override { EXPECT_EQ(warnings(*world), std::vector<std::string>{}); }

    /// Rewards, a base "Base" (tag "playerbase") at the origin with its label, ship and
    /// defeat screen, and the rocket, shot and effect templates.
    void build(int hitPoints = 100) {
        buildScene([&](engine::Scene& s) {
            setUpLayers(s);
            addRewards(s);
            engine::GameObject& label = s.create("HpLabel");
            auto& text = label.add<engine::Text>();
            engine::GameObject& ship = s.create("Ship");
            engine::GameObject& defeat = s.create("Defeat");
            // Starts hidden, so finding it active later shows that a hit brought it up.
            defeat.setActive(false);
            engine::GameObject& base = addMarker(s, "Base", "playerbase", {0, 0, 0}, {10, 1});
            auto& hp = base.add<hpBase>();
            hp.healthBase = &text;
            hp.ship = ship.ref();
            hp.defeatScreen = defeat.ref();
            hp.hitBase = hitPoints;

            // The effect is a template because a crash spawns a copy of it, which the tests look
            // up as "Boom(Clone)".
            engine::GameObject& boom = addMarkerTemplate(s, "Boom");
            engine::GameObject& rocket = s.createTemplate("Rocket");
            makeEnemy(s, rocket, "EnemyRocket", &boom, nullptr, nullptr);
            addShotTemplate(s, "EnemyShot");
        });
        // LabelAndDefeat reads the label straight after build, so this step must already have
        // filled it, for example with "100/100".
        step();
    }

    hpBase& base() { return only(scene(), "Base").require<hpBase>(); }
    std::string label() { return only(scene(), "HpLabel").require<engine::Text>().text; }
    engine::GameObject& defeatScreen() { return base().defeatScreen.get(); }

    /// A rocket enemy of that damage, placed away from the base, for direct contacts.
    engine::GameObject& rocket(int damage, engine::Vec3 at = {20, 20, 0}) {
        // The damage is set on the clone, so the template and other clones keep their own value.
        // The default place, 20 units off on both axes, keeps the clone clear of the base, whose
        // hit points would otherwise also drop by a physics contact.
        engine::GameObject& r =
            scene().clone(*scene().findTemplate("Rocket"), at, engine::Quat::identity());
        r.require<enemyHealth>().enemyDamage = damage;
        return r;
    }
    engine::GameObject& shot(int damage, engine::Vec3 at = {-20, 20, 0}) {
        engine::GameObject& b =
            scene().clone(*scene().findTemplate("EnemyShot"), at, engine::Quat::identity());
        b.require<enemyBullet>().enemyDamage = damage;
        return b;
    }
    // Runs the handler at once, without a step: hitBase has changed when this returns, while the
    // tests step before they read the label. The object must have a collider.
    void hit(engine::GameObject& by) { base().onContactBegin(by.require<engine::Collider>()); }
};

// The label after one hit, and whether the defeat screen is up.
struct HitCase {
    int hitPoints;
    bool byRocket;
    int damage;
    const char* label;
    bool defeat;
};

class BaseHitTest : public BaseTest, public ::testing::WithParamInterface<HitCase> {};

// Starts from a full label, applies one hit and checks the hit points before stepping. The
// expected hitBase is the plain difference, so it may be negative: 3 hit points and 5 damage give
// -2, while the label shows "0/3".
TEST_P(BaseHitTest, LabelAndDefeat) {
    const HitCase c = GetParam();
    build(c.hitPoints);
    EXPECT_EQ(label(), std::to_string(c.hitPoints) + "/" + std::to_string(c.hitPoints));
    hit(c.byRocket ? rocket(c.damage) : shot(c.damage));
    EXPECT_EQ(base().hitBase, c.hitPoints - c.damage);
    step();
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(defeatScreen().activeSelf(), c.defeat);
}

// Exactly zero already counts as defeat, as in 100 - 100 and 1 - 1, for rockets and shots alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseHitTest,
    ::testing::Values(HitCase{100, true, 1, "99/100", false},
                      HitCase{100, false, 15, "85/100", false},
                      HitCase{100, false, 100, "0/100", true}, HitCase{1, true, 1, "0/1", true},
                      // Below zero the label reads 0, never the hit points from before the hit.
                      HitCase{3, true, 5, "0/3", true}, HitCase{100, false, 250, "0/100", true}));

// Two hits in a row show that the second number stays at the starting 100 and doesn't follow the
// current hit points: 100 - 97 leaves "3/100", then 3 - 5 gives -2 and "0/100".
TEST_F(BaseTest, FatalHitFromThreeShowsZeroOverTheMaximum) {
    build(100);
    hit(shot(97));
    step();
    EXPECT_EQ(label(), "3/100");
    hit(rocket(5));
    EXPECT_EQ(base().hitBase, -2);
    step();
    EXPECT_EQ(label(), "0/100");
    EXPECT_TRUE(defeatScreen().activeSelf());
}

TEST_F(BaseTest, RocketCrashRemovesItWithItsEffectAndNoRewards) {
    build();
    testing_support::Heard<battle::RocketCrashed> crashes(world->events());
    testing_support::Heard<battle::EnemyKilled> kills(world->events());
    engine::GameObject& r = rocket(3, {2, 5, 0});
    // A non-zero reward, so that experience paid out by mistake would show up in the check for 0
    // below.
    r.require<enemyHealth>().experienceValue = 4;
    const int coinsBefore = coins();
    hit(r);
    ASSERT_EQ(crashes.count(), 1u);
    EXPECT_EQ(crashes.all()[0].damage, 3);
    EXPECT_EQ(kills.count(), 0u);  // a crash is no kill
    // The crash only requests the removal. The rocket can still be read here, but after the next
    // step the reference must not be used.
    EXPECT_TRUE(r.destroyRequested());
    // The effect appears where the rocket was, not at the base's origin.
    EXPECT_EQ(only(scene(), "Boom(Clone)").position(), (engine::Vec3{2, 5, 0}));
    EXPECT_EQ(experience(), 0);
    EXPECT_EQ(coins(), coinsBefore);
    step();
    EXPECT_EQ(liveRoots(scene(), "Rocket(Clone)").size(), 0u);
}

TEST_F(BaseTest, EveryHitPunchesTheShip) {
    build();
    engine::GameObject& ship = only(scene(), "Ship");
    hit(rocket(1));
    float largest = 0;
    // Keeps the largest deviation over 12 steps, since a single sample could catch the scale near
    // 1. The absolute value accepts growing as well as shrinking.
    for (int i = 0; i < 12; ++i) {
        step();
        largest = std::max(largest, std::abs(ship.localScale().x - 1));
    }
    EXPECT_GT(largest, 0.01f);
    step(12);  // past the 0.34 s punch
    EXPECT_NEAR(ship.localScale().x, 1, 1e-5);
}

// Unlike a rocket, a shot is not removed by the base's handler. Each hit takes the damage stored
// on that shot: 100 - 2 - 5 = 93.
TEST_F(BaseTest, ShotsStayAndEachCountsItsOwnDamage) {
    build();
    engine::GameObject& first = shot(2);
    engine::GameObject& second = shot(5);
    hit(first);
    hit(second);
    EXPECT_EQ(base().hitBase, 93);
    EXPECT_FALSE(first.destroyRequested());
    EXPECT_FALSE(second.destroyRequested());
}

// Tag and component must both match for damage. The shooter has enemyHealth but another tag, and
// the two bare objects have the right tag but lack the component. Such mismatches must also pass
// without a warning, which TearDown checks.
TEST_F(BaseTest, OtherObjectsDoNoDamage) {
    build();
    engine::GameObject& shooter =
        scene().clone(*scene().findTemplate("Rocket"), {20, 20, 0}, engine::Quat::identity());
    shooter.tag = "Enemy";  // shooting enemies stop at the base and shoot instead
    hit(shooter);
    engine::GameObject& bare = scene().create("BareRocket");
    bare.tag = "EnemyRocket";  // without enemyHealth: ignored
    // The collider is added only because hit() requires one; object() leads back from the new
    // component to its game object.
    hit(bare.add<engine::BoxCollider>().object());
    engine::GameObject& bareShot = scene().create("BareShot");
    bareShot.tag = "EnemyBullet";
    hit(bareShot.add<engine::BoxCollider>().object());
    EXPECT_EQ(base().hitBase, 100);
    EXPECT_FALSE(shooter.destroyRequested());
}

TEST_F(BaseTest, AnyContactAfterDefeatActivatesTheScreenAgain) {
    build(10);
    hit(shot(10));
    // No step is needed: the fatal hit activates the screen within the handler itself.
    ASSERT_TRUE(defeatScreen().activeSelf());
    // Hidden by hand, so only the next contact can explain its being active again. The stranger
    // carries no damage, which is why hitBase stays at 0.
    defeatScreen().setActive(false);
    engine::GameObject& stranger = scene().create("Stranger");
    hit(stranger.add<engine::BoxCollider>().object());
    EXPECT_TRUE(defeatScreen().activeSelf());
    EXPECT_EQ(base().hitBase, 0);
}

// Covers the whole path that the direct calls skip: the rocket moves, the collision is reported,
// and the handler runs. One point lost and one effect show that a single crash counts once, even
// though the simulation goes on after it.
TEST_F(BaseTest, RocketFlyingIntoTheBaseThroughPhysics) {
    build();
    engine::GameObject& r = rocket(1, {0, 3, 0});
    r.require<enemyHealth>().speed = 4;
    // Starting 3 units above the base's centre with speed 4, the rocket arrives well within this
    // time, leaving steps for its removal and the label.
    runFor(1.5f);
    EXPECT_EQ(liveRoots(scene(), "Rocket(Clone)").size(), 0u);
    EXPECT_EQ(base().hitBase, 99);
    EXPECT_EQ(label(), "99/100");
    EXPECT_EQ(liveRoots(scene(), "Boom(Clone)").size(), 1u);
}

}  // namespace
