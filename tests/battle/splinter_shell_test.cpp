// The splinter shell: the search for fragment targets, the burst on the first enemy touched,
// its fixed lifetime, and the Splinter tank's damage.
#include <gtest/gtest.h>

#include "battle/enemyHealth.h"
#include "tests/battle/reward_support.h"
#include "tests/battle/turret_support.h"

namespace tank_tests {
namespace {

// Fixture for firing one shell at a time: SetUp() completes the templates, livingEnemy() and
// fire() clone them, and burst() steps the world until the handle kept by fire() goes invalid.
class SplinterShell : public TankFixture {
  public:
    // The templates are finished here, before a test makes its first clone. The base goes first,
    // since the lookups below are dereferenced and need the scene and its templates to exist.
    void SetUp() override {
        TankFixture::SetUp();
        // An enemy that dies pays experience: something must take it.
        battle_test::addRewardCounters(scene().create("Rewards"));

        engine::GameObject& shell = *scene().findTemplate("SplinterShell");
        auto& c = shell.add<engine::CircleCollider>();
        c.setTrigger(true);
        c.setRadius(0.1f);

        engine::GameObject& living = scene().createTemplate("LivingEnemy");
        living.tag = "Enemy";
        living.setLayer(kEnemyLayer);
        auto& body = living.add<engine::CircleCollider>();
        body.setTrigger(true);
        body.setRadius(0.2f);
        auto& healthBar = living.add<engine::Slider>();
        auto& health = living.add<battle::enemyHealth>();
        health.healthSlider = &healthBar;
        health.spriteRenderer = &living.add<engine::Sprite>();
        health.vfx = scene().findTemplate("HitEffect")->ref();
        health.speed = 0;
    }

    // Hit points are written to the clone, so the template and other enemies keep theirs. A test
    // that expects the enemy to die must take its ref() beforehand.
    engine::GameObject& livingEnemy(engine::Vec3 p, int hitPoints) {
        engine::GameObject& e =
            scene().clone(*scene().findTemplate("LivingEnemy"), p, engine::Quat::identity());
        e.require<battle::enemyHealth>().hitPoints = hitPoints;
        return e;
    }
    // Target, damage and speed are set before the shell's first frame. Only the latest shell is
    // remembered, so a second call makes burst() follow the new one.
    battle::SplinterBullet& fire(engine::Vec3 from, engine::ObjectRef target, int damage,
                                 float speed = 5) {
        engine::GameObject& shell =
            scene().clone(*scene().findTemplate("SplinterShell"), from, engine::Quat::identity());
        auto& s = shell.require<battle::SplinterBullet>();
        s.SetTarget(std::move(target), damage, speed);
        shell_ = shell.ref();
        return s;
    }
    /// Steps until the shell is gone (at most `frames`); the fragments it left, in order.
    std::vector<battle::BulletSmall*> burst(int frames = 64) {
        for (int i = 0; i < frames && shell_.valid(); ++i)
            step(1, kDt);
        // The default 64 frames are 2 s, well short of the 5 s lifetime, so a shell that merely
        // expired is not taken for a burst.
        EXPECT_FALSE(shell_.valid());
        return fragments();
    }
    // Order is that of the scene's roots, which the tests match against nearest first. The
    // pointers do not own the fragments: use them before stepping further.
    std::vector<battle::BulletSmall*> fragments() {
        std::vector<battle::BulletSmall*> out;
        for (const auto& root : scene().roots())
            if (root->name() == "Fragment(Clone)")
                out.push_back(&root->require<battle::BulletSmall>());
        return out;
    }
    int hitPoints(engine::GameObject& e) { return e.require<battle::enemyHealth>().hitPoints; }

    // A handle, because the shell disappears while the world steps; valid() then tells that it is
    // gone.
    engine::ObjectRef shell_;
};

struct SearchCase {
    const char* name;
    struct Enemy {
        engine::Vec3 at;
        float radius = 0.2f;
        int layer = kEnemyLayer;
    };
    std::vector<Enemy> enemies;
    int count;
    std::vector<int> expected;  ///< indexes into enemies, nearest first
};

// Distances are from the shell's start at the origin. In the first row they are 3, 1, 4 and 2, so
// the three nearest are indexes 1, 3, 0. A collider edge at 5.3 - 0.5 = 4.8 is found, one at 6 -
// 0.2 = 5.8 is not.
const SearchCase kSearchCases[] = {
    {"ThreeNearestOfFour", {{{3, 0, 0}}, {{0, 1, 0}}, {{-4, 0, 0}}, {{0, -2, 0}}}, 3, {1, 3, 0}},
    {"FewerThanAsked", {{{0, 1, 0}}, {{2, 0, 0}}}, 3, {0, 1}},
    {"CountZero", {{{0, 1, 0}}}, 0, {}},
    {"CountNegative", {{{0, 1, 0}}}, -2, {}},
    // The collider reaches into the circle: the hit counts though its position is beyond.
    {"ColliderReachingIn", {{{5.3f, 0, 0}, 0.5f}, {{0, 1, 0}}}, 3, {1, 0}},
    {"OutsideTheMaskIgnored", {{{0, 1, 0}, 0.2f, kProjectileLayer}, {{2, 0, 0}}}, 3, {1}},
    {"OutsideTheCircleIgnored", {{{0, 6, 0}}, {{2, 0, 0}}}, 3, {1}},
};

class FindTargets : public SplinterShell, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(FindTargets, NearestFirst) {
    const SearchCase& c = GetParam();
    // Filled in the row's order, so that the indexes in `expected` pick the right handles.
    std::vector<engine::ObjectRef> enemies;
    for (const auto& e : c.enemies) {
        engine::GameObject& o = enemyAt(e.at, e.radius);
        o.setLayer(e.layer);
        enemies.push_back(o.ref());
    }
    auto& shell = fire({0, 0, 0}, {}, 1);
    step(1, kDt);  // the colliders reach the physics world
    std::vector<engine::ObjectRef> expected;
    for (int i : c.expected)
        expected.push_back(enemies.at(i));
    // Comparing whole vectors checks order and length, so one target too many fails as well.
    EXPECT_EQ(shell.FindTargets(c.count), expected);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Splinter, FindTargets, ::testing::ValuesIn(kSearchCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Contact comes at about y = 1.5 - 0.2 - 0.1 = 1.2. From there a, b, c and d are roughly 0.3, 1.5,
// 2.0 and 2.8 away, which leaves d without a fragment.
TEST_F(SplinterShell, BurstsIntoFragmentsTowardTheThreeNearest) {
    engine::GameObject& a = livingEnemy({0, 1.5f, 0}, 10);
    engine::GameObject& b = livingEnemy({1.5f, 1.5f, 0}, 10);
    engine::GameObject& c = livingEnemy({-2, 1.2f, 0}, 10);
    engine::GameObject& d = livingEnemy({0, 4, 0}, 10);
    fire({0, 0, 0}, a.ref(), 4);
    const auto made = burst();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->target, a.ref());
    EXPECT_EQ(made[1]->target, b.ref());
    EXPECT_EQ(made[2]->target, c.ref());
    // 10 - 4 = 6: burst() stops on the frame the shell goes, before a fragment can take its own
    // point.
    EXPECT_EQ(hitPoints(a), 6) << "the direct hit";
    EXPECT_EQ(hitPoints(d), 10);
    for (auto* f : made) {
        EXPECT_EQ(f->bulletDamage, 1) << "fragments keep their template's damage and speed";
        EXPECT_FLOAT_EQ(f->bulletSpeed, 2);
    }
}

TEST_F(SplinterShell, FewerEnemiesFewerFragments) {
    engine::GameObject& a = livingEnemy({0, 1.5f, 0}, 10);
    engine::GameObject& b = livingEnemy({1.5f, 1.5f, 0}, 10);
    fire({0, 0, 0}, a.ref(), 4);
    const auto made = burst();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->target, a.ref());
    EXPECT_EQ(made[1]->target, b.ref());
}

// The damage equals the hit points, so the direct hit kills. The dead enemy still takes first
// place in the search, and its fragment is left with an invalid target.
TEST_F(SplinterShell, AnEnemyKilledByTheShellStillGetsAFragment) {
    engine::GameObject& a = livingEnemy({0, 1.5f, 0}, 4);
    engine::ObjectRef killed = a.ref();
    engine::GameObject& b = livingEnemy({1.5f, 1.5f, 0}, 10);
    fire({0, 0, 0}, killed, 4);
    const auto made = burst();
    EXPECT_FALSE(killed.valid()) << "the hit killed it";
    ASSERT_EQ(made.size(), 2u) << "one for the killed enemy, one for the other";
    EXPECT_FALSE(made[0]->target.valid());
    EXPECT_EQ(made[1]->target, b.ref());
}

TEST_F(SplinterShell, WithoutAContactItIsGoneFiveSecondsAfterItsFirstFrame) {
    fire({0, 0, 0}, {}, 1);
    step(160, kDt);  // first frame at 1/32 s; 160/32 s is still short of 5 s later
    EXPECT_TRUE(shell_.valid());
    // Frame 161 is 160/32 = 5 s after the first one, so reaching the lifetime exactly is enough.
    step(1, kDt);
    EXPECT_FALSE(shell_.valid());
    EXPECT_TRUE(fragments().empty());
}

// At speed 5 the shell covers 1.25 units in 8 frames, so the chased enemy at y = 3 is destroyed
// well before contact.
TEST_F(SplinterShell, FliesOnWhenItsTargetIsGoneAndBurstsOnTheNextEnemy) {
    engine::GameObject& chased = enemyAt({0, 3, 0});
    engine::GameObject& next = livingEnemy({0, 5, 0}, 10);
    auto& shell = fire({0, 0, 0}, chased.ref(), 3);
    step(8, kDt);
    // A copy, so the later comparison is with the velocity from before the target vanished.
    const engine::Vec2 velocity = shell.rb->velocity();
    EXPECT_NEAR(velocity.y, 5, 1e-4f);
    scene().destroy(chased);
    step(8, kDt);
    EXPECT_EQ(shell.rb->velocity(), velocity);
    const auto made = burst();
    EXPECT_EQ(hitPoints(next), 7);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->target, next.ref());
}

TEST_F(SplinterShell, WritesItsDamageOnceWhenFired) {
    fire({0, 0, 0}, {}, 9);
    step(10, kDt);
    int lines = 0;
    // Only a line that is exactly the damage counts; writing it every frame would give 10.
    for (const auto& line : logLines())
        lines += line == "9";
    EXPECT_EQ(lines, 1);
}

// With no cooldown the tank gathers time from frame 1, and at one shot per second the interval is
// full on frame 32.
TEST_F(SplinterShell, TheTankDealsItsDamageOnTheHitAndTheFragmentsTheirOwn) {
    auto& tankCycle = deploy(Kind::Splinter);
    tankCycle.gunDMG = 6;
    tankCycle.bps = 1;
    tankCycle.cooldownTime = 0;
    tankCycle.shotsBeforeCooldown = 1;
    engine::GameObject& enemy = livingEnemy({0, 2, 0}, 100);
    step(32, kDt);  // the first shot on frame 32
    // Stops on the frame of the hit, while the new fragment's collider is still off, so 100 - 6 =
    // 94 is the shell's work alone.
    for (int i = 0; i < 32 && hitPoints(enemy) == 100; ++i)
        step(1, kDt);
    EXPECT_EQ(hitPoints(enemy), 94) << "the shell's direct hit";
    ASSERT_EQ(fragments().size(), 1u);
    tankCycle.bps = 0;  // no second shell
    step(32, kDt);      // the fragment's collider comes on after 0.5 s, then it hits
    // 94 less the fragment's own damage of 1; the tank's 6 is not passed on to it.
    EXPECT_EQ(hitPoints(enemy), 93);
}

}  // namespace
}  // namespace tank_tests
