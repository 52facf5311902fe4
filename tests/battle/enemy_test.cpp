// The enemy: movement, stopping and shooting, damage, the hit flash, the death sequence with
// its rewards, and the enemy's shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/RewardSink.h"
#include "battle/enemyBullet.h"
#include "battle/enemyHealth.h"
#include "enemy_support.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "tests/support/Heard.h"
#include "tests/support/WorldFixture.h"

namespace {

using battle::enemyBullet;
using battle::enemyHealth;
using namespace battle_test;

// Puts one enemy through its life: first frame, walking, hits, contacts, shooting and death. build
// makes the scene with its reward counters and templates, a step runs the enemy's first frame, and
// the tests then mostly call TakeDamage or onContactBegin directly, leaving the physics route to
// the last test. Results are read from the enemy's fields, from the reward counters, and from
// clones found by name with "(Clone)" appended. A removal is only requested during a hit and takes
// effect in a later step, so a dead enemy can still be inspected until then.
constexpr float kFrame = 1.0f / 60;

class EnemyTest : public testing_support::WorldFixture {
  protected:
    // A failure swallowed by the engine (one warning line) would otherwise go unseen.
    void TearDown() override { EXPECT_EQ(warnings(*world), std::vector<std::string>{}); }

    /// Rewards, the effect, coin and shot templates, and one enemy "Enemy" (tag `tag`) at
    /// (0, 10) with `hitPoints`.
    void build(const std::string& tag = "Enemy", int hitPoints = 2, bool withCoin = true,
               const std::function<void(engine::Scene&)>& extra = {}) {
        buildScene([&](engine::Scene& s) {
            setUpLayers(s);
            addRewards(s);
            engine::GameObject& boom = addMarkerTemplate(s, "Boom");
            engine::GameObject& coin = addMarkerTemplate(s, "Coin");
            engine::GameObject& shot = addShotTemplate(s, "EnemyShot", 4);
            engine::GameObject& enemy = s.create("Enemy");
            enemy.setLocalPosition({0, 10, 0});
            // Hit points are set before the first frame because that frame copies them into
            // maxHitPoints and the health bar.
            makeEnemy(s, enemy, tag, &boom, withCoin ? &coin : nullptr, &shot).hitPoints =
                hitPoints;
            // The extra setup runs last, so it can look up the Boom, Coin and EnemyShot templates
            // made above.
            if (extra) extra(s);
        });
    }
    // The look-up throws unless exactly one such root exists. Tests that expect the enemy to be
    // gone count liveRoots instead.
    engine::GameObject& enemyObject() { return only(scene(), "Enemy"); }
    enemyHealth& enemy() { return enemyObject().require<enemyHealth>(); }
    engine::Slider& bar() { return enemy().healthSlider.get(); }

    /// A collider on a fresh object of that name and tag, to hand to onContactBegin.
    engine::Collider& other(const std::string& name, const std::string& tag = "") {
        // The enemy judges a contact by the other object's name for gun projectiles and by its tag
        // for the base and stop markers, so both can be chosen here.
        engine::GameObject& o = scene().create(name);
        o.tag = tag;
        return o.add<engine::BoxCollider>();
    }
};

TEST_F(EnemyTest, FirstFrameSetsUpTheHealthBar) {
    build("Enemy", 7);
    step();
    EXPECT_EQ(enemy().maxHitPoints, 7);
    EXPECT_FLOAT_EQ(bar().maxValue, 7);
    EXPECT_FLOAT_EQ(bar().value(), 7);
}

TEST_F(EnemyTest, MovesStraightDownWhateverItsRotation) {
    build();
    // With a quarter turn, moving along the enemy's own down axis would shift x by 2 units in the
    // second measured below.
    enemyObject().setRotation(engine::Quat::aroundZ(90));
    step();
    const engine::Vec3 start = enemyObject().position();
    step(60);
    const engine::Vec3 now = enemyObject().position();
    EXPECT_NEAR(now.x, start.x, 1e-4);
    EXPECT_NEAR(start.y - now.y, 2.0f, 0.01f);  // speed 2 for 1 s
}

// A hit lowers the hit points and the bar; at 0 or below the enemy dies.
struct HitCase {
    int hitPoints, damage;
    bool dies;
    float barValue;  // the bar keeps to its range: a negative value shows its minimum
};

class EnemyHitTest : public EnemyTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHitTest, DamageAndDeath) {
    const HitCase c = GetParam();
    build("Enemy", c.hitPoints);
    step();
    engine::GameObject& object = enemyObject();
    // Both references outlive a killing hit, since the object is removed in the next step. They
    // must not be used after that step.
    enemyHealth& health = enemy();
    health.TakeDamage(c.damage);
    EXPECT_EQ(health.hitPoints, c.hitPoints - c.damage);
    EXPECT_FLOAT_EQ(health.healthSlider->value(), c.barValue);
    EXPECT_EQ(object.destroyRequested(), c.dies);
    step();
    EXPECT_EQ(liveRoots(scene(), "Enemy").size(), c.dies ? 0u : 1u);
}

// Damage 5 against 2 leaves -3 hit points, not 0, while the bar shows 0. A hit of 0 damage changes
// nothing and does not kill.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyHitTest,
                         ::testing::Values(HitCase{2, 2, true, 0}, HitCase{2, 1, false, 1},
                                           HitCase{2, 5, true, 0}, HitCase{1, 0, false, 1}));

TEST_F(EnemyTest, DeathPaysExperienceAndCoinsAndLeavesEffectAndCoin) {
    build("Enemy", 1);
    step();
    // The enemy is moved away from its starting place so that the effect and the coin prove they
    // appear where it died.
    enemyObject().setPosition({1, 4, 0});
    enemy().experienceValue = 3;
    enemy().coinsDropped = 6;
    // Coins are compared with the amount held before the hit, so the test does not depend on the
    // wallet starting at zero.
    const int coinsBefore = coins();
    enemy().TakeDamage(1);
    EXPECT_EQ(experience(), 3);
    EXPECT_EQ(coins(), coinsBefore + 6);  // at once, not when the coin arrives
    EXPECT_EQ(only(scene(), "Boom(Clone)").position(), (engine::Vec3{1, 4, 0}));
    EXPECT_EQ(only(scene(), "Coin(Clone)").position(), (engine::Vec3{1, 4, 0}));
    EXPECT_EQ(only(scene(), "Coin(Clone)").rotation(), engine::Quat::identity());
    EXPECT_EQ(scene().tweens().count(), 0u);  // the punch and the flash were stopped
}

TEST_F(EnemyTest, DeathWithoutCoinTemplatePaysNoCoins) {
    // Without a coin template the coin payment is skipped along with the coin, but experience,
    // effect and removal still happen.
    build("Enemy", 1, /*withCoin=*/false);
    step();
    const int coinsBefore = coins();
    enemy().TakeDamage(4);
    EXPECT_EQ(experience(), 1);
    EXPECT_EQ(coins(), coinsBefore);
    EXPECT_EQ(liveRoots(scene(), "Coin(Clone)").size(), 0u);
    EXPECT_EQ(liveRoots(scene(), "Boom(Clone)").size(), 1u);
    step();
    EXPECT_EQ(liveRoots(scene(), "Enemy").size(), 0u);
}

// The two cases pin the order of a death: experience is paid first, then the effect and coin are
// made, then coins are paid, and removal is requested last. An empty experience sink therefore
// leaves nothing behind, while an empty coin sink leaves one effect and one coin.
struct EmptySinkCase {
    bool experienceEmpty;
    std::size_t effects;  // what the death did before it stopped
    std::size_t coins;
};

class EnemyWithAnEmptySink : public EnemyTest, public ::testing::WithParamInterface<EmptySinkCase> {
  protected:
    // A warning is expected in these cases, so the base check for none is switched off and the
    // test counts the warnings itself.
    void TearDown() override {}
};

// As after a reload that took the experience manager or the wallet away with it.
TEST_P(EnemyWithAnEmptySink, TheDeathStopsAtThePaymentWithOneWarning) {
    build("Enemy", 1);
    step();
    (GetParam().experienceEmpty ? battle::RewardSink::experience : battle::RewardSink::coins)
        .reset();
    // Running the hit through guarded turns the failure into the single warning read below. The
    // enemy survives the next step because the death stopped before asking for removal.
    world->guarded(&enemy(), "hit", [&] { enemy().TakeDamage(1); });
    step();
    EXPECT_EQ(liveRoots(scene(), "Enemy").size(), 1u);
    EXPECT_EQ(liveRoots(scene(), "Boom(Clone)").size(), GetParam().effects);
    EXPECT_EQ(liveRoots(scene(), "Coin(Clone)").size(), GetParam().coins);
    const std::vector<std::string> lines = warnings(*world);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("empty RewardSink reference"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Sinks, EnemyWithAnEmptySink,
                         ::testing::Values(EmptySinkCase{true, 0, 0}, EmptySinkCase{false, 1, 1}));

TEST_F(EnemyTest, TwoKillingHitsBeforeRemovalPayOnce) {
    build("Enemy", 1);
    step();
    // The listeners must exist before the hits, or the events would be missed. Both hits are
    // reported, but the second one finds the enemy already dying and causes no second kill or
    // payment.
    testing_support::Heard<battle::EnemyHit> hits(world->events());
    testing_support::Heard<battle::EnemyKilled> kills(world->events());
    const int coinsBefore = coins();
    enemy().TakeDamage(1);
    enemy().TakeDamage(1);  // a second projectile in the same physics step
    EXPECT_EQ(hits.count(), 2u);
    ASSERT_EQ(kills.count(), 1u);
    EXPECT_FALSE(kills.all()[0].rocket);
    EXPECT_EQ(experience(), 1);
    EXPECT_EQ(coins(), coinsBefore + enemy().coinsDropped);
    EXPECT_EQ(liveRoots(scene(), "Boom(Clone)").size(), 1u);
    EXPECT_EQ(liveRoots(scene(), "Coin(Clone)").size(), 1u);
}

TEST_F(EnemyTest, HitPunchesAndFlashesYellowThenTurnsWhite) {
    build("Enemy", 5);
    step();
    enemy().TakeDamage(1);
    step();  // one frame into the 0.089 s flash
    // The bounds bracket the blend instead of fixing its value: red stays at 1, green dips
    // slightly and blue drops clearly on the way from white to yellow.
    const engine::Color mid = enemy().spriteRenderer->color;
    EXPECT_FLOAT_EQ(mid.r, 1);
    EXPECT_LT(mid.g, 1);
    EXPECT_GT(mid.g, 0.92f);
    EXPECT_LT(mid.b, 0.9f);
    float largestSquash = 0;
    // Together with the frame above this makes 7 frames, about 0.117 s, which outlasts the flash
    // but not the punch. The largest deviation is kept because the scale varies during the punch
    // and one sample might catch it near 1.
    for (int i = 0; i < 6; ++i) {  // past the flash: ResetColor
        largestSquash = std::max(largestSquash, std::abs(enemyObject().localScale().x - 1));
        step();
    }
    EXPECT_EQ(enemy().spriteRenderer->color, engine::Color::white());
    EXPECT_GT(largestSquash, 0.01f);
    // That brings the total to 19 frames, about 0.317 s, by which time the scale must be back at
    // 1.
    step(12);  // past the 0.21 s punch
    EXPECT_NEAR(enemyObject().localScale().x, 1, 1e-5);
}

TEST_F(EnemyTest, HitDuringAFlashStartsFromThePartlyYellowColour) {
    build("Enemy", 5);
    step();
    enemy().TakeDamage(1);
    step();
    // This is the colour one frame into a flash from white. Had the second flash restarted from
    // white, one frame would bring it back to this same colour, so a lower blue shows that it went
    // on from here.
    const engine::Color partly = enemy().spriteRenderer->color;
    enemy().TakeDamage(1);
    step();
    // Both flashes head for yellow; the second one started below white.
    EXPECT_LT(enemy().spriteRenderer->color.b, partly.b);
}

// --- contacts ---------------------------------------------------------------------------------

struct StopCase {
    const char* enemyTag;
    const char* otherTag;
    bool stops;
    bool becomesTrigger;
};

class EnemyStopTest : public EnemyTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EnemyStopTest, StopsOnlyAShootingEnemyAtTheBaseOrAMarker) {
    const StopCase c = GetParam();
    build(c.enemyTag);
    step();
    enemy().onContactBegin(other("Thing", c.otherTag));
    EXPECT_EQ(enemy().isStopped, c.stops);
    EXPECT_EQ(enemy().isTriggered, c.stops);
    EXPECT_EQ(enemyObject().require<engine::BoxCollider>().isTrigger(), c.becomesTrigger);
    // Exact equality is meant: a stopped enemy does not move at all, while a walking one covers 2
    // * 30 / 60 = 1 unit in these frames.
    const float y = enemyObject().position().y;
    step(30);
    EXPECT_EQ(enemyObject().position().y == y, c.stops);
}

// Both markers stop a shooting enemy, but only "stop" turns its collider into a trigger; at the
// base it stays solid. An enemy tagged "EnemyRocket" keeps going past both.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyStopTest,
                         ::testing::Values(StopCase{"Enemy", "playerbase", true, false},
                                           StopCase{"Enemy", "stop", true, true},
                                           StopCase{"EnemyRocket", "playerbase", false, false},
                                           StopCase{"EnemyRocket", "stop", false, false},
                                           StopCase{"Enemy", "Enemy", false, false}));

TEST_F(EnemyTest, EveryGunProjectileContactSlowsByAFifth) {
    build("EnemyRocket");
    step();
    enemy().onContactBegin(other("BulletGun(Clone)"));
    // Slowdowns multiply instead of adding up: 2 becomes 1.6, then 1.28. The rocket tag gives no
    // exemption.
    enemy().onContactBegin(other("BulletGun(Clone)"));
    EXPECT_FLOAT_EQ(enemy().speed, 2 * 0.8f * 0.8f);  // 0.64 of the speed
    // The name has to match in full. Even "BulletGun", the name without the clone suffix, leaves
    // the speed alone.
    for (const char* name : {"Bullet(Clone)", "BulletGun", "BulletSmall(Clone)"})
        enemy().onContactBegin(other(name));
    EXPECT_FLOAT_EQ(enemy().speed, 2 * 0.8f * 0.8f);
}

TEST_F(EnemyTest, StoppedEnemyIsSlowedToo) {
    build("Enemy");
    step();
    // Stopping leaves the speed field as it was, so a later gun hit still scales it from 2 to 1.6
    // without setting the enemy moving again.
    enemy().onContactBegin(other("Marker", "stop"));
    enemy().onContactBegin(other("BulletGun(Clone)"));
    EXPECT_FLOAT_EQ(enemy().speed, 1.6f);
    EXPECT_TRUE(enemy().isStopped);
}

// --- shooting ---------------------------------------------------------------------------------

TEST_F(EnemyTest, FirstShotComesOneIntervalAfterTheTrigger) {
    build("Enemy");
    enemy().shootInterval = 1;
    enemy().enemyDamage = 4;
    step(30);  // not triggered yet: the timer stands
    EXPECT_EQ(enemy().shootTimer, 0);
    enemy().onContactBegin(other("Base", "playerbase"));
    // 58 frames are about 0.967 s, just short of the interval, and 3 more reach about 1.017 s. The
    // gap leaves room for rounding in the summed frame times.
    step(58);
    EXPECT_EQ(liveRoots(scene(), "EnemyShot(Clone)").size(), 0u);
    step(3);
    ASSERT_EQ(liveRoots(scene(), "EnemyShot(Clone)").size(), 1u);
    engine::GameObject& shot = only(scene(), "EnemyShot(Clone)");
    EXPECT_EQ(shot.require<enemyBullet>().enemyDamage, 4);
    EXPECT_FLOAT_EQ(shot.position().x, enemyObject().position().x);
    // The shot may already have flown for a few frames: 4 units per second over 3 frames is 0.2.
    EXPECT_NEAR(shot.position().y, enemyObject().position().y, 0.2f);
    EXPECT_LT(enemy().shootTimer, 3 * kFrame);  // reset to 0 at the shot
}

TEST_F(EnemyTest, NonPositiveIntervalFiresEveryFrame) {
    build("Enemy");
    enemy().shootInterval = 0;
    step();
    enemy().onContactBegin(other("Base", "playerbase"));
    // Five frames are far shorter than a shot's life of 3 s, so none has expired and the count
    // equals the number fired.
    step(5);
    EXPECT_EQ(liveRoots(scene(), "EnemyShot(Clone)").size(), 5u);
}

TEST_F(EnemyTest, EachShotCarriesItsOwnEnemysDamage) {
    build("Enemy", 2, true, [](engine::Scene& s) {
        engine::GameObject& second = s.create("Second");
        // The enemies stand 5 units apart and their shots fall straight down, so x alone tells
        // whose shot it is when the damage is checked.
        second.setLocalPosition({5, 10, 0});
        makeEnemy(s, second, "Enemy", s.findTemplate("Boom"), nullptr, s.findTemplate("EnemyShot"))
            .enemyDamage = 7;
    });
    enemy().enemyDamage = 3;
    auto& second = only(scene(), "Second").require<enemyHealth>();
    step();
    for (enemyHealth* e : {&enemy(), &second}) {
        e->shootInterval = 0.5f;
        e->onContactBegin(other("Base", "playerbase"));
    }
    // 35 frames are about 0.58 s: past the first shot at 0.5 s and well before a second at 1 s,
    // which gives one shot per enemy.
    step(35);
    auto shots = liveRoots(scene(), "EnemyShot(Clone)");
    ASSERT_EQ(shots.size(), 2u);
    for (engine::GameObject* shot : shots)
        EXPECT_EQ(shot->require<enemyBullet>().enemyDamage, shot->position().x > 2 ? 7 : 3);
}

TEST_F(EnemyTest, ShotFliesDownAndExpiresAfterThreeSeconds) {
    build("Enemy");
    step();
    engine::GameObject& shot =
        scene().clone(*scene().findTemplate("EnemyShot"), {0, 0, 0}, engine::Quat::identity());
    // The flight is measured from after this frame, so 60 further frames are one second at speed
    // 4, or 4 units.
    step();  // its first frame
    const float y = shot.position().y;
    step(60);
    EXPECT_NEAR(y - shot.position().y, 4, 0.01f);
    step(117);  // 2.95 s after its first frame
    EXPECT_EQ(liveRoots(scene(), "EnemyShot(Clone)").size(), 1u);
    // This reaches 181 frames, about 3.02 s. The shot is looked up by name because the reference
    // to it is no longer usable once it has expired.
    step(4);
    EXPECT_EQ(liveRoots(scene(), "EnemyShot(Clone)").size(), 0u);
}

// --- through the real physics -----------------------------------------------------------------

TEST_F(EnemyTest, WalksIntoAStopMarkerStopsAndShoots) {
    // The marker's top edge is at 8 + 0.25 = 8.25 and the enemy's lower edge starts at 10 - 0.5 =
    // 9.5. That leaves 1.25 units to walk, or 0.625 s at speed 2.
    build("Enemy", 2, true, [](engine::Scene& s) {
        addMarker(s, "Marker", "stop", {0, 8, 0}, {10, 0.5f});
    });
    enemy().shootInterval = 0.5f;
    runFor(1.5f);  // 2 units per second: the fronts meet after about 0.6 s
    EXPECT_TRUE(enemy().isStopped);
    EXPECT_TRUE(enemy().isTriggered);
    EXPECT_TRUE(enemyObject().require<engine::BoxCollider>().isTrigger());
    const float y = enemyObject().position().y;
    // An enemy that had not stopped would be near y = 7 after 1.5 s. One halted at first touch has
    // its centre near 8.75.
    EXPECT_GT(y, 8.0f);
    runFor(0.5f);
    EXPECT_EQ(enemyObject().position().y, y);
    // Contact near 0.63 s puts the first shot near 1.13 s. The exact frame depends on the physics,
    // so the test asks for at least one shot and not a fixed number.
    EXPECT_GE(liveRoots(scene(), "EnemyShot(Clone)").size(), 1u);
}

}  // namespace
