// The Laser's beam and sparks on top of the shared fire cycle. The template's beam starts
// hidden with its ends at (9, 9, 9) and its sparks stopped. With a 1 s cooldown frames 1..32
// cool; at 16 shots per second the first shot falls on frame 34, then every second frame.
#include <gtest/gtest.h>

#include <functional>

#include "tests/battle/turret_support.h"

namespace tank_tests {
namespace {

const engine::Vec3 kUntouched{9, 9, 9};

class LaserBeam : public TankFixture {
  public:
    battle::TurretFireCycle& deployLaser(float bps, int magazine, float cooldown = 1) {
        auto& c = deploy(Kind::Laser);
        c.bps = bps;
        c.shotsBeforeCooldown = magazine;
        c.cooldownTime = cooldown;
        return c;
    }
    engine::LineRenderer& beam() { return tank().child("Beam")->require<engine::LineRenderer>(); }
    engine::ParticleEffect& sparks() {
        return tank().child("Sparks")->require<engine::ParticleEffect>();
    }
    engine::Vec3 sparksAt() { return sparks().object().position(); }
    engine::Vec3 muzzleAt() { return tank().child("Head/Muzzle")->position(); }
    int shotsIn(int frames) { return static_cast<int>(shotFrames(record(frames), kind_).size()); }
};

TEST_F(LaserBeam, CoolingLeavesTheTemplatesBeamAlone) {
    scene()
        .findTemplate("TankLaser")
        ->child("Beam")
        ->require<engine::LineRenderer>()
        .setEnabled(true);
    deployLaser(16, 30);
    enemyAt({0, 3, 0});
    for (int n = 1; n <= 32; ++n) {
        stepAndRecord();
        ASSERT_TRUE(beam().enabled()) << n;
        ASSERT_EQ(beam().point0, kUntouched) << n;
        ASSERT_FALSE(sparks().isPlaying()) << n;
    }
}

TEST_F(LaserBeam, ComesOnWithTheFirstShot) {
    deployLaser(16, 30);
    engine::GameObject& enemy = enemyAt({0, 3, 0});
    record(32);
    EXPECT_EQ(beam().point1, kUntouched);

    EXPECT_EQ(stepAndRecord().projectiles, 0);  // frame 33: ready, no shot yet
    EXPECT_FALSE(beam().enabled());
    EXPECT_EQ(beam().point0, muzzleAt()) << "ends written while hidden";
    EXPECT_EQ(beam().point1, enemy.position());
    EXPECT_FALSE(sparks().isPlaying());

    EXPECT_EQ(stepAndRecord().projectiles, 1);  // frame 34: the shot shows the beam
    EXPECT_TRUE(beam().enabled());
    EXPECT_TRUE(sparks().isPlaying());
    EXPECT_EQ(sparksAt(), enemy.position());
}

// One row of the beam's state table, starting from a beam just shown by a shot at enemy A
// (0, 3) (frame 34); the event happens before frame 35, which fires no shot.
struct BeamEvent {
    const char* name;
    std::function<void(LaserBeam&, engine::GameObject& a)> event;
    bool beamShown;
    bool sparksPlaying;
    engine::Vec3 beamEnd;  ///< point 1 after the frame
    engine::Vec3 sparksAt;
};

class BeamTable : public LaserBeam, public ::testing::WithParamInterface<BeamEvent> {};

const BeamEvent kBeamEvents[] = {
    {"TargetMovesBetweenShots",
     [](LaserBeam&, engine::GameObject& a) {
         a.setPosition({1, 3, 0});
     },
     true,
     true,
     {1, 3, 0},
     {1, 3, 0}},
    {"CooldownBegins",
     [](LaserBeam& f, engine::GameObject&) { f.cycle().shotsBeforeCooldown = 1; },
     false,
     false,
     {0, 3, 0},
     {0, 3, 0}},
    {"NoEnemyLeftInTheCircle",
     [](LaserBeam&, engine::GameObject& a) { a.scene().destroy(a); },
     false,
     true,
     {0, 3, 0},
     {0, 3, 0}},
    {"TargetLeavesRange",
     [](LaserBeam&, engine::GameObject& a) {
         a.setPosition({5.3f, 0, 0});
     },
     false,
     false,
     {0, 3, 0},
     {0, 3, 0}},
    {"TargetDiesWithAnotherInRange",
     [](LaserBeam& f, engine::GameObject& a) {
         f.enemyAt({0, 4, 0}, 0.5f);
         a.scene().destroy(a);
     },
     true,
     true,
     {0, 4, 0},
     {0, 4, 0}},
    {"NewTargetWhileHidden",
     [](LaserBeam& f, engine::GameObject& a) {
         a.scene().destroy(a);
         f.stepAndRecord();  // frame 35: beam hidden, sparks left playing
         f.enemyAt({0, 2, 0}, 0.5f);
     },
     false,
     false,
     {0, 2, 0},
     {0, 3, 0}},
};

TEST_P(BeamTable, BeamAndSparks) {
    const BeamEvent& row = GetParam();
    deployLaser(16, 30);
    engine::GameObject& a = enemyAt({0, 3, 0}, 0.5f);
    record(34);
    ASSERT_TRUE(beam().enabled());
    row.event(*this, a);
    EXPECT_EQ(stepAndRecord().projectiles, 0);
    EXPECT_EQ(beam().enabled(), row.beamShown);
    EXPECT_EQ(sparks().isPlaying(), row.sparksPlaying);
    EXPECT_EQ(beam().point1, row.beamEnd);
    EXPECT_EQ(sparksAt(), row.sparksAt);
}

INSTANTIATE_TEST_SUITE_P(Laser, BeamTable, ::testing::ValuesIn(kBeamEvents),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LaserBeam, CooldownStartShotKeepsTheBeamOnThroughTheCooldown) {
    deployLaser(32, 1);  // a shot on every ready frame; one shot per magazine
    engine::GameObject& enemy = enemyAt({0, 3, 0});
    record(33);  // frame 33: the first shot
    enemy.setPosition({0, 3.5f, 0});
    EXPECT_EQ(stepAndRecord().projectiles, 1) << "frame 34: cooldown begins, and a shot";
    EXPECT_TRUE(beam().enabled());
    const engine::Vec3 end{0, 3.5f, 0};
    EXPECT_EQ(beam().point1, end);

    enemy.setPosition({1, 2, 0});
    record(31);  // cooling: the beam and the sparks stay where that frame left them
    EXPECT_TRUE(beam().enabled());
    EXPECT_EQ(beam().point1, end);
    EXPECT_TRUE(sparks().isPlaying());
    EXPECT_EQ(sparksAt(), end);

    EXPECT_EQ(stepAndRecord().projectiles, 1) << "the next magazine's shot";
    EXPECT_EQ(beam().point1, enemy.position());
}

TEST_F(LaserBeam, HiddenAtTheCooldownStartAndShownAgainByTheNextShot) {
    deployLaser(16, 2);
    enemyAt({0, 3, 0});
    EXPECT_EQ(shotsIn(36), 2);  // shots on frames 34 and 36
    ASSERT_TRUE(beam().enabled());
    record(1);  // frame 37: the cooldown begins
    EXPECT_FALSE(beam().enabled());
    EXPECT_FALSE(sparks().isPlaying());
    record(32);  // cooling, then the first ready frame (the gathered half interval completes)
    EXPECT_TRUE(beam().enabled());
    EXPECT_TRUE(sparks().isPlaying());
}

}  // namespace
}  // namespace tank_tests
