// Deploying tanks and applying in-battle upgrades (GameSettings).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <tuple>

#include "battle/TurretFireCycle.h"
#include "progression/GameSettings.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

// Every test starts with four free points and no tank. The panel serves as a signal: an accepted
// deployment or upgrade closes it, a refused one leaves it as it was.
class TankRoster : public ProgressionFixture {
  protected:
    void SetUp() override {
        buildRoster();
        step();  // first frame: the four points become free
    }
    void openPanel() { panel().setActive(true); }
    // The tank of this kind must already be deployed.
    battle::TurretFireCycle& turret(TankKind kind) {
        return deployed(kind).require<battle::TurretFireCycle>();
    }
};

TEST_F(TankRoster, FirstFrameLooksUpTheFirstShooterCard) {
    EXPECT_EQ(roster().cardName, "Shooter 0");
    EXPECT_EQ(roster().cardDescription, "upgrade Shooter 0");
    EXPECT_EQ(roster().spawn_points.size(), 4u);
}

TEST_F(TankRoster, FourDeploymentsTakeTheFourPointsAndAFifthDoesNothing) {
    std::set<std::pair<float, float>> taken;
    for (TankKind kind : progression::kTankKinds) {
        // Opened again each time because the previous deployment has closed it.
        openPanel();
        roster().deploy(kind);
        const engine::Vec3 at = deployed(kind).position();
        // Positions go into a set, where a point used twice would collapse into one entry.
        // Equality with the four known points therefore shows that each was taken exactly once.
        taken.insert({at.x, at.y});
        EXPECT_FALSE(panel().activeSelf()) << kindName(kind);
        EXPECT_EQ(deployed(kind).rotation(), engine::Quat::identity());
    }
    std::set<std::pair<float, float>> points;
    for (engine::Vec3 p : kPointPositions)
        points.insert({p.x, p.y});
    EXPECT_EQ(taken, points);
    EXPECT_TRUE(roster().spawn_points.empty());

    openPanel();
    // With no free point left, the number of root objects must not change, which rules out a stray
    // effect as well as a fifth tank.
    const std::size_t objectsBefore = scene().roots().size();
    roster().TankSpawn01();
    EXPECT_EQ(scene().roots().size(), objectsBefore);
    EXPECT_EQ(countNamed("TankShooter(Clone)"), 1);
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(TankRoster, DeploymentsHappenInRandomOrderOfPoints) {
    // Over many fresh battles the first tank lands on every point.
    std::set<float> firstPoints;
    // Stops as soon as all four points were seen. If the points are equally likely, the chance of
    // missing one in 40 battles is about 4 * 0.75^40, or 0.00004.
    for (int battle = 0; battle < 40 && firstPoints.size() < 4; ++battle) {
        world->requestReload();
        // The first frame carries out the reload and the second is the new scene's first frame, in
        // which the points become free.
        step(2);
        roster().TankSpawn02();
        // The x coordinate alone tells the points apart here.
        firstPoints.insert(deployed(TankKind::Laser).position().x);
    }
    EXPECT_EQ(firstPoints.size(), 4u);
}

TEST_F(TankRoster, EveryKindButTheSplinterGetsADeploymentEffect) {
    roster().TankSpawn01();
    roster().TankSpawn02();
    roster().TankSpawn03();
    EXPECT_EQ(countNamed("DeployVfx(Clone)"), 3);
    roster().TankSpawn04();
    EXPECT_EQ(countNamed("DeployVfx(Clone)"), 3);
    EXPECT_EQ(countNamed("TankSplinter(Clone)"), 1);
    // The count shows that no effect was added for the Splinter; the positions show that none of
    // the existing ones stands at its point.
    for (engine::GameObject* effect : rootsNamed("DeployVfx(Clone)"))
        EXPECT_NE(effect->position(), deployed(TankKind::Splinter).position());
}

// The roster's fields are set before the deployment, because the new turret takes its values from
// them at that moment.
TEST_F(TankRoster, ADeployedTankCarriesItsKindsStatistics) {
    roster().firerate03 = 2.5f;
    roster().shootdamage03 = 4;
    roster().bulletrun03 = 8;
    roster().cooldown03 = 1.5f;
    roster().shotsBeforeCooldown03 = 12;
    roster().TankSpawn03();
    const battle::TurretFireCycle& t = turret(TankKind::Gun);
    // The Gun's turret component and the general fire cycle found on the tank must be one and the
    // same object, not two side by side.
    EXPECT_EQ(deployed(TankKind::Gun).get<battle::TurretGun>(), &t);
    EXPECT_FLOAT_EQ(t.bps, 2.5f);
    EXPECT_EQ(t.gunDMG, 4);
    EXPECT_FLOAT_EQ(t.bulletSP, 8);
    EXPECT_FLOAT_EQ(t.cooldownTime, 1.5f);
    EXPECT_EQ(t.shotsBeforeCooldown, 12);
}

// Only the Laser card has a factor, but no Laser stands on the field. The damage stays at 1 and
// neither the panel nor the effects react.
TEST_F(TankRoster, UpgradeWithoutADeployedTankChangesNothing) {
    openPanel();
    upgradeCard(TankKind::Laser, 0).shootdamage = 5;
    roster().TestUpgrade02();
    EXPECT_EQ(roster().shootdamage02, 1);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(countNamed("UpgradeVfx(Clone)"), 0);
}

// --- the upgrade arithmetic ----------------------------------------------------------------

enum class Stat { Firerate, Damage, BulletSpeed, Cooldown, Magazine };
// Every value of Stat has to be listed here, since the arithmetic test walks this array to check
// the statistics that must not change.
constexpr std::array<Stat, 5> kStats{Stat::Firerate, Stat::Damage, Stat::BulletSpeed,
                                     Stat::Cooldown, Stat::Magazine};

// Returns a reference so that the test can write the factor. All factors are floats, even for the
// whole-number statistics.
float& factorOf(progression::CardUI& card, Stat stat) {
    switch (stat) {
        case Stat::Firerate:
            return card.firerate;
        case Stat::Damage:
            return card.shootdamage;
        case Stat::BulletSpeed:
            return card.bulletrun;
        case Stat::Cooldown:
            return card.cooldown;
        case Stat::Magazine:
            return card.shotsBeforeCooldown;
    }
    // Reached only with a value outside the enum; without the throw the function would end without
    // returning a reference.
    throw std::logic_error("stat");
}

// Damage and magazine are whole numbers on the roster, so a fractional start value would be cut
// off here. The cases below use whole start values for both.
void setShooterStat(progression::GameSettings& g, Stat stat, float v) {
    switch (stat) {
        case Stat::Firerate:
            g.firerate = v;
            return;
        case Stat::Damage:
            g.shootdamage = static_cast<int>(v);
            return;
        case Stat::BulletSpeed:
            g.bulletrun = v;
            return;
        case Stat::Cooldown:
            g.cooldown = v;
            return;
        case Stat::Magazine:
            g.shotsBeforeCooldown = static_cast<int>(v);
            return;
    }
}

// Whole-number statistics are converted to float so that one comparison serves all five. Numbers
// this small convert exactly.
float shooterStat(const progression::GameSettings& g, Stat stat) {
    switch (stat) {
        case Stat::Firerate:
            return g.firerate;
        case Stat::Damage:
            return static_cast<float>(g.shootdamage);
        case Stat::BulletSpeed:
            return g.bulletrun;
        case Stat::Cooldown:
            return g.cooldown;
        case Stat::Magazine:
            return static_cast<float>(g.shotsBeforeCooldown);
    }
    throw std::logic_error("stat");
}

// Reads the turret's counterpart of each roster statistic, so that both sides can be compared with
// the same expected value.
float turretStat(const battle::TurretFireCycle& t, Stat stat) {
    switch (stat) {
        case Stat::Firerate:
            return t.bps;
        case Stat::Damage:
            return static_cast<float>(t.gunDMG);
        case Stat::BulletSpeed:
            return t.bulletSP;
        case Stat::Cooldown:
            return t.cooldownTime;
        case Stat::Magazine:
            return static_cast<float>(t.shotsBeforeCooldown);
    }
    throw std::logic_error("stat");
}

// An upgrade adds start * factor to the statistic, or subtracts it for the cooldown.
struct UpgradeCase {
    Stat stat;
    float start;
    float factor;
    float expected;
};

class UpgradeArithmetic : public TankRoster, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeArithmetic, RaisesTheStatisticOnTheRosterAndTheTurret) {
    const UpgradeCase c = GetParam();
    progression::GameSettings& g = roster();
    // The start value is set before the deployment so that roster and turret begin with the same
    // number.
    setShooterStat(g, c.stat, c.start);
    factorOf(upgradeCard(TankKind::Shooter, 3), c.stat) = c.factor;
    g.TankSpawn01();
    // Indexed by the value of Stat and taken after the start value is set, so it holds what the
    // roster had just before the upgrade.
    std::array<float, 5> before{};
    for (Stat stat : kStats)
        before[static_cast<int>(stat)] = shooterStat(g, stat);
    openPanel();
    // Selects the card whose factor was set above. With another index the upgrade would read a
    // card this test did not prepare.
    g.SetRandomObject = 3;
    g.TestUpgrade01();

    // Exact: the arithmetic is 32-bit float with ints truncated toward zero.
    EXPECT_EQ(shooterStat(g, c.stat), c.expected);
    EXPECT_EQ(turretStat(turret(TankKind::Shooter), c.stat), c.expected);
    // A factor of 0 leaves a statistic as it was.
    for (Stat other : kStats) {
        if (other == c.stat) continue;
        EXPECT_EQ(shooterStat(g, other), before[static_cast<int>(other)]);
        EXPECT_EQ(turretStat(turret(TankKind::Shooter), other), before[static_cast<int>(other)]);
    }
    // The upgrade closes the panel and leaves one effect at the upgraded tank's position.
    EXPECT_FALSE(panel().activeSelf());
    ASSERT_EQ(countNamed("UpgradeVfx(Clone)"), 1);
    EXPECT_EQ(rootsNamed("UpgradeVfx(Clone)")[0]->position(),
              deployed(TankKind::Shooter).position());
}

// The change itself is truncated for whole-number statistics: damage 3 with 0.5 gives 1.5, cut to
// 1, so 4. For the others the fraction counts: cooldown 5 - 0.5 = 4.5 and fire rate 1 + 0.2 = 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeArithmetic,
    ::testing::Values(UpgradeCase{Stat::Damage, 1, 0.5f, 1},  // 0.5 truncates to 0
                      UpgradeCase{Stat::Damage, 3, 0.5f, 4}, UpgradeCase{Stat::Damage, 7, 0.0f, 7},
                      UpgradeCase{Stat::Magazine, 30, 0.1f, 33},
                      UpgradeCase{Stat::Magazine, 30, 0.05f, 31},  // 1.5 truncates to 1
                      UpgradeCase{Stat::Cooldown, 5.0f, 0.1f, 4.5f},
                      UpgradeCase{Stat::Firerate, 1.0f, 0.2f, 1.2f},
                      UpgradeCase{Stat::BulletSpeed, 5.0f, 0.1f, 5.5f}));

TEST_F(TankRoster, UpgradesCompoundAndLeaveOtherKindsAlone) {
    // The Shooter is deployed as a control: neither its roster fields nor its turret may change
    // when the Splinter is upgraded.
    roster().TankSpawn01();
    roster().TankSpawn04();
    progression::CardUI& card = upgradeCard(TankKind::Splinter, 5);
    card.shotsBeforeCooldown = 0.1f;
    card.cooldown = 0.5f;
    roster().SetRandomObject = 5;
    roster().TestUpgrade04();
    // The second upgrade uses the same card but works on the already raised values, not on the
    // start values.
    roster().TestUpgrade04();

    EXPECT_EQ(roster().shotsBeforeCooldown04, 36);  // 30 -> 33 -> 36 (3.3 truncates to 3)
    EXPECT_FLOAT_EQ(roster().cooldown04, 1.25f);    // 5 -> 2.5 -> 1.25
    EXPECT_EQ(turret(TankKind::Splinter).shotsBeforeCooldown, 36);
    EXPECT_EQ(roster().shotsBeforeCooldown, 30);
    EXPECT_FLOAT_EQ(roster().cooldown, 5.0f);
    EXPECT_EQ(turret(TankKind::Shooter).shotsBeforeCooldown, 30);
    // In-battle upgrades never reach the saved progress.
    EXPECT_EQ(store().getInt("splinter_magazine", -1), 30);
}

// One shared index selects the card for all kinds, and the method called decides which kind's list
// is read. The same 14 therefore yields a Laser card first and a Splinter card next.
TEST_F(TankRoster, CardLookupsReadTheKindsOwnList) {
    roster().SetRandomObject = 14;
    roster().SetNumberObject02();
    EXPECT_EQ(roster().cardName, "Laser 14");
    roster().SetNumberObject04();
    EXPECT_EQ(roster().cardName, "Splinter 14");
    EXPECT_EQ(roster().cardDescription, "upgrade Splinter 14");
}

}  // namespace
}  // namespace progression_test
