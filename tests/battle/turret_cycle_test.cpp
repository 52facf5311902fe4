// The fire cycle all four tank kinds share: first cooldown, magazine and gauge, range, the
// fire timer, time scale 0. Frames are 1/32 s; a tank deployed before frame 1 has its first
// frame on frame 1, so with a 3 s cooldown frames 1..96 cool and frame 97 is the first ready
// one.
#include <gtest/gtest.h>

#include <tuple>

#include "battle/BattleEvents.h"
#include "tests/battle/turret_support.h"
#include "tests/support/Heard.h"

namespace tank_tests {
namespace {

using ::testing::Combine;
using ::testing::Values;
using ::testing::ValuesIn;

const Kind kAllKinds[] = {Kind::Shooter, Kind::Laser, Kind::Gun, Kind::Splinter};

std::string kindParamName(const ::testing::TestParamInfo<Kind>& p) {
    return kindName(p.param);
}

class FireCycle : public TankFixture, public ::testing::WithParamInterface<Kind> {
  protected:
    battle::TurretFireCycle& deployWith(float bps, int magazine, float cooldown) {
        auto& c = deploy(GetParam());
        c.bps = bps;
        c.shotsBeforeCooldown = magazine;
        c.cooldownTime = cooldown;
        return c;
    }
    std::vector<int> shots(const std::vector<FrameRecord>& rs) {
        return shotFrames(rs, GetParam());
    }
};

TEST_P(FireCycle, MagazineOfThirtyThenTheGaugeColours) {
    deployWith(16, 30, 3);  // one shot every second frame: none on the cooldown-start frame
    enemyAt({0, 3, 0});
    const auto rs = record(253);
    auto at = [&rs](int frame) { return rs.at(frame - 1); };

    // The first cooldown: the fill keeps the scene's colour until the gauge reaches 0.95.
    for (int n = 1; n <= 96; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(at(n).gauge, (n - 1) / 96.0f, 1e-5f);
        EXPECT_FLOAT_EQ(at(n).alpha, 0.6f);
        EXPECT_EQ(at(n).fill, n <= 92 ? kSceneFill : kGreen);
    }
    // Ready: red, full alpha, the gauge left where cooling put it.
    for (int n = 97; n <= 156; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(at(n).fill, kRed);
        EXPECT_FLOAT_EQ(at(n).alpha, 1);
        EXPECT_NEAR(at(n).gauge, 95 / 96.0f, 1e-5f);
    }
    std::vector<int> expected;
    for (int n = 98; n <= 156; n += 2)
        expected.push_back(n);
    expected.push_back(253);  // the half interval gathered before the cooldown carries over
    EXPECT_EQ(shots(rs), expected);

    // The magazine is spent: the cooldown begins with no fade, then cools yellow, then green.
    EXPECT_EQ(at(157).fill, kYellow);
    EXPECT_FLOAT_EQ(at(157).gauge, 0);
    EXPECT_FLOAT_EQ(at(157).alpha, 1);
    for (int n = 158; n <= 252; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(at(n).gauge, (n - 157) / 96.0f, 1e-5f);
        EXPECT_FLOAT_EQ(at(n).alpha, 0.6f);
        EXPECT_EQ(at(n).fill, n < 249 ? kYellow : kGreen);
    }
    EXPECT_EQ(at(253).fill, kRed);
    EXPECT_FLOAT_EQ(at(253).alpha, 1);
}

TEST_P(FireCycle, EveryShotIsToldOnceWithItsKind) {
    testing_support::Heard<battle::ShotFired> told(world->events());
    deployWith(16, 30, 3);
    enemyAt({0, 3, 0});
    const auto rs = record(160);
    ASSERT_EQ(told.count(), shots(rs).size());
    for (const battle::ShotFired& shot : told.all())
        EXPECT_EQ(shot.kind, static_cast<battle::ShotKind>(GetParam()));
}

TEST_P(FireCycle, ShotOnTheCooldownStartFrameShortensTheNextMagazine) {
    deployWith(32, 30, 3);  // a shot on every ready frame
    enemyAt({0, 3, 0});
    const auto rs = record(260);
    std::vector<int> expected;
    for (int n = 97; n <= 127; ++n)
        expected.push_back(n);  // 30 shots, then one more on the frame the cooldown begins
    for (int n = 223; n <= 252; ++n)
        expected.push_back(n);  // 29 ready shots, then the next cooldown-start shot
    EXPECT_EQ(shots(rs), expected);
    EXPECT_EQ(rs.at(126).fill, kYellow);
    EXPECT_EQ(rs.at(251).fill, kYellow);
    EXPECT_EQ(rs.at(250).fill, kRed);
}

struct MagazineCase {
    const char* name;
    int magazine;
    float cooldown;
    int frames;
    std::vector<int> shotFrames;
    std::vector<int> yellowFrames;  ///< frames on which a cooldown began
};

class MagazineEdges : public TankFixture,
                      public ::testing::WithParamInterface<std::tuple<Kind, MagazineCase>> {};

std::vector<int> everyFrame(int first, int last) {
    std::vector<int> v;
    for (int n = first; n <= last; ++n)
        v.push_back(n);
    return v;
}

const MagazineCase kMagazineCases[] = {
    // An empty magazine begins a cooldown on the first frame after each one, and fires there.
    {"MagazineZero", 0, 3, 300, {97, 193, 289}, {97, 193, 289}},
    {"MagazineNegative", -1, 3, 300, {97, 193, 289}, {97, 193, 289}},
    // No cooldown at all: a shot every frame from the first, yellow whenever one "begins".
    {"CooldownZero", 30, 0, 95, everyFrame(1, 95), {31, 61, 91}},
    {"CooldownNegative", 30, -1, 95, everyFrame(1, 95), {31, 61, 91}},
};

TEST_P(MagazineEdges, ShotsAndCooldownStarts) {
    const auto& [kind, c] = GetParam();
    auto& cycle = deploy(kind);
    cycle.bps = 32;
    cycle.shotsBeforeCooldown = c.magazine;
    cycle.cooldownTime = c.cooldown;
    enemyAt({0, 3, 0});
    const auto rs = record(c.frames);
    EXPECT_EQ(shotFrames(rs, kind), c.shotFrames);
    // A cooldown start is the one frame with a yellow fill on an empty gauge; later cooling
    // frames stay yellow on a filling gauge.
    std::vector<int> starts;
    for (const auto& r : rs)
        if (r.fill == kYellow && r.gauge == 0) starts.push_back(r.frame);
    if (c.cooldown <= 0) {
        for (const auto& r : rs) {
            EXPECT_FLOAT_EQ(r.gauge, 0) << "frame " << r.frame;
            EXPECT_TRUE(r.fill == kYellow || r.fill == kRed) << "frame " << r.frame;
        }
    }
    EXPECT_EQ(starts, c.yellowFrames);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, MagazineEdges,
                         Combine(ValuesIn(kAllKinds), ValuesIn(kMagazineCases)), [](const auto& p) {
                             return std::string(kindName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

struct FirstShotCase {
    const char* name;
    float cooldown;
    float bps;
    int framesBeforeDeploy;
    int firstShot;  ///< counted from the tank's first frame (1)
};

const FirstShotCase kFirstShotCases[] = {
    {"EveryFrame", 3, 32, 0, 97},
    {"EverySecondFrame", 3, 16, 0, 98},
    {"OncePerSecond", 3, 1, 0, 128},
    {"DeployedLater", 1, 32, 10, 33},
    {"DeployedLaterSlowRate", 0.5f, 4, 5, 24},
};

class FirstCooldown : public TankFixture,
                      public ::testing::WithParamInterface<std::tuple<Kind, FirstShotCase>> {};

TEST_P(FirstCooldown, NoShotBeforeItEnds) {
    const auto& [kind, c] = GetParam();
    enemyAt({0, 3, 0});
    step(c.framesBeforeDeploy, kDt);
    frame_ = 0;
    auto& cycle = deploy(kind);
    cycle.cooldownTime = c.cooldown;
    cycle.bps = c.bps;
    const auto shots = shotFrames(record(c.firstShot + 1), kind);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.front(), c.firstShot);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FirstCooldown,
                         Combine(ValuesIn(kAllKinds), ValuesIn(kFirstShotCases)),
                         [](const auto& p) {
                             return std::string(kindName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

struct RateCase {
    const char* name;
    float bps;
    int gap;  ///< frames between two shots
};

const RateCase kRateCases[] = {
    // The interval is shorter than a frame: still one shot a frame.
    {"FasterThanTheFrameRate", 64, 1},
    // 11 frames pass 1/3 s; what exceeds the interval is dropped, so the gap never shrinks.
    {"OvershootDropped", 3, 11},
};

class FireRate : public TankFixture,
                 public ::testing::WithParamInterface<std::tuple<Kind, RateCase>> {};

TEST_P(FireRate, OneShotPerIntervalAtMostOnePerFrame) {
    const auto& [kind, c] = GetParam();
    auto& cycle = deploy(kind);
    cycle.bps = c.bps;
    cycle.shotsBeforeCooldown = 1000;
    enemyAt({0, 3, 0});
    const auto shots = shotFrames(record(96 + 400), kind);
    ASSERT_GT(shots.size(), 30u);
    for (std::size_t i = 1; i < shots.size(); ++i)
        ASSERT_EQ(shots[i] - shots[i - 1], c.gap) << "shot " << i;
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FireRate, Combine(ValuesIn(kAllKinds), ValuesIn(kRateCases)),
                         [](const auto& p) {
                             return std::string(kindName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

struct RangeCase {
    const char* name;
    engine::Vec3 enemy;
    float radius;
    bool fired;
    bool followed;
};

const RangeCase kRangeCases[] = {
    {"ExactlyAtRange", {5, 0, 0}, 0.2f, true, true},
    // The collider reaches into the circle but the position lies beyond the range.
    {"ColliderInCirclePositionBeyond", {5.3f, 0, 0}, 0.5f, false, true},
    {"OutsideTheCircle", {5.8f, 0, 0}, 0.5f, false, false},
};

class Range : public TankFixture,
              public ::testing::WithParamInterface<std::tuple<Kind, RangeCase>> {};

TEST_P(Range, FollowedAndFiredAt) {
    const auto& [kind, c] = GetParam();
    auto& cycle = deploy(kind);
    cycle.bps = 32;
    enemyAt(c.enemy, c.radius);
    const auto shots = shotFrames(record(96 + 40), kind);
    EXPECT_EQ(!shots.empty(), c.fired);
    EXPECT_NEAR(headMisalignmentTo(c.enemy), c.followed ? 0 : 90, 0.01f);
    if (!c.fired) {
        EXPECT_FLOAT_EQ(timeUntilFire(), 0);
    }
    if (c.followed && !c.fired) {
        EXPECT_FALSE(target().valid()) << "dropped until the next search";
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, Range, Combine(ValuesIn(kAllKinds), ValuesIn(kRangeCases)),
                         [](const auto& p) {
                             return std::string(kindName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

TEST_P(FireCycle, GatheredTimeCarriesOverWhenTheTargetIsLostOrOutOfRange) {
    deployWith(1, 30, 3);  // one shot per 32 frames
    engine::GameObject& first = enemyAt({0, 3, 0});
    record(96 + 16);  // 16 ready frames with a target: half an interval gathered
    EXPECT_FLOAT_EQ(timeUntilFire(), 0.5f);

    scene().destroy(first);
    EXPECT_TRUE(shots(record(20)).empty());
    EXPECT_FLOAT_EQ(timeUntilFire(), 0.5f) << "no target: kept";

    engine::GameObject& second = enemyAt({5.3f, 0, 0}, 0.5f);
    EXPECT_TRUE(shots(record(20)).empty());
    EXPECT_FLOAT_EQ(timeUntilFire(), 0.5f) << "followed out of range: kept";

    second.setPosition({0, -4, 0});
    const auto rs = record(20);
    ASSERT_EQ(shots(rs).size(), 1u);
    EXPECT_EQ(shots(rs).front(), rs.front().frame + 15) << "the remaining half interval only";
}

TEST_P(FireCycle, CooldownTimeWrittenDuringACooldownAppliesToIt) {
    deployWith(32, 30, 3);
    enemyAt({0, 3, 0});
    record(10);
    cycle().cooldownTime = 1;  // as an in-battle upgrade would
    const auto shotList = shots(record(30));
    ASSERT_FALSE(shotList.empty());
    EXPECT_EQ(shotList.front(), 33);
}

TEST_P(FireCycle, TimeScaleZeroKeepsChoosingTargetsButStandsStill) {
    deployWith(32, 30, 3);
    engine::GameObject& nearer = enemyAt({3, 0, 0});
    engine::GameObject& farther = enemyAt({0, -4, 0});
    record(48);
    world->time().setTimeScale(0);
    const float gauge = cycle().cooldownSlider->value();
    record(50);
    EXPECT_FLOAT_EQ(cycle().cooldownSlider->value(), gauge) << "the cooldown does not progress";
    world->time().setTimeScale(1);
    record(48 + 5);  // the rest of the cooldown, then a few shots: the head is turning
    world->time().setTimeScale(0);
    const engine::Quat heading = head().rotation();
    scene().destroy(nearer);  // destruction at once still takes effect at time scale 0
    const auto paused = record(40);
    EXPECT_TRUE(shots(paused).empty());
    EXPECT_EQ(head().rotation(), heading);
    EXPECT_EQ(target(), farther.ref()) << "still chosen afresh every frame";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FireCycle, ValuesIn(kAllKinds), kindParamName);

class ShooterCycle : public TankFixture {};

TEST_F(ShooterCycle, AimsAndFiresAtTheNearestEnemy) {
    auto& c = deploy(Kind::Shooter);
    c.bps = 32;
    c.gunDMG = 4;
    c.bulletSP = 7;
    enemyAt({0, 4, 0});
    engine::GameObject& nearest = enemyAt({2, 0, 0});
    enemyAt({-3, 0, 0});
    record(96 + 30);
    EXPECT_LT(headMisalignmentTo(nearest.position()), 0.01f);
    newClones("Bullet");
    step(1, kDt);
    engine::GameObject* bullet = nullptr;
    for (const auto& root : scene().roots())
        if (root->name() == "Bullet(Clone)") bullet = root.get();
    ASSERT_NE(bullet, nullptr);
    auto& b = bullet->require<battle::Bullet>();
    EXPECT_EQ(b.target, nearest.ref());
    EXPECT_EQ(b.bulletDamage, 4);
    EXPECT_FLOAT_EQ(b.bulletSpeed, 7);
}

TEST_F(ShooterCycle, TurnsAtMostRotationSpeedPerFrame) {
    auto& c = deploy(Kind::Shooter);
    c.rotationSpeed = 64;  // 2 degrees per frame of 1/32 s
    c.cooldownTime = 0;
    enemyAt({3, 0, 0});  // 90 degrees to the right of the head's start
    record(10);
    EXPECT_NEAR(headMisalignmentTo({3, 0, 0}), 90 - 20, 0.05f);
}

TEST_F(ShooterCycle, ReflectsTheFieldsOfEachKindInOrder) {
    const std::vector<std::string> shooter = {"turretRotationPoint",
                                              "enemyMask",
                                              "bulletPrefab",
                                              "firingPoint",
                                              "vfx",
                                              "cooldownSlider",
                                              "fillImage",
                                              "spriteToFade",
                                              "targetingRange",
                                              "rotationSpeed",
                                              "bps",
                                              "gunDMG",
                                              "bulletSP",
                                              "shotsBeforeCooldown",
                                              "cooldownTime",
                                              "currentShotCount",
                                              "cooldownStartTime",
                                              "target",
                                              "timeUntilFire"};
    std::vector<std::string> gun = shooter;
    gun.insert(gun.begin() + 4, {"firingPoint2", "firingPoint3"});
    std::vector<std::string> laser = shooter;
    laser.insert(laser.begin() + 5, {"laserLine", "sparkVFX"});
    laser.insert(laser.begin() + 17, "shouldDisableLaser");

    battle::Turret t;
    battle::TurretSplinter s;
    battle::TurretGun g;
    battle::TurretLaser l;
    EXPECT_EQ(fieldNames(t), shooter);
    EXPECT_EQ(fieldNames(s), shooter);
    EXPECT_EQ(fieldNames(g), gun);
    EXPECT_EQ(fieldNames(l), laser);
}

// The projectiles share one base; scene files and dumps still see each kind's own order and
// start values.
TEST(Projectiles, EachKindKeepsItsFieldOrderAndStartValues) {
    battle::Bullet bullet;
    battle::BulletGun gun;
    battle::BulletSmall fragment;
    battle::SplinterBullet shell;
    const struct {
        battle::Projectile& projectile;
        std::vector<std::string> fields;
        float speed;
        float lifetime;
    } kinds[] = {
        {bullet, {"rb", "bulletSpeed", "bulletDamage", "bulletDelletTimer", "vfx", "target"}, 5, 3},
        {gun,
         {"rb", "bulletSpeed", "bulletDamage", "bulletDelletTimer", "vfx", "target", "direction"},
         5,
         3},
        {fragment,
         {"rb", "bulletSpeed", "bulletDamage", "bulletDelletTimer", "bulletCollider", "target"},
         2,
         3},
        {shell,
         {"rb", "bulletPrefab", "enemyMask", "bulletSpeed", "bulletDamage", "splinterCount",
          "targetingRange", "target"},
         5,
         5},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.projectile.typeName());
        EXPECT_EQ(fieldNames(k.projectile), k.fields);
        EXPECT_EQ(k.projectile.bulletSpeed, k.speed);
        EXPECT_EQ(k.projectile.bulletDamage, 1);
        EXPECT_EQ(k.projectile.bulletDelletTimer, k.lifetime);
    }
}

}  // namespace
}  // namespace tank_tests
