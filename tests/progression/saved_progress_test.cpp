// Seeding and loading the sixteen saved statistics (GameSettings on activation).
#include <gtest/gtest.h>

#include "progression/GameSettings.h"
#include "progression/ProgressKeys.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

using progression::SavedStat;
using progression::statisticKey;

// Building the roster activates GameSettings, which then either seeds the store or loads from it.
// What a test wants to find in the store must therefore be written before buildRoster.
class SavedProgress : public ProgressionFixture {
  protected:
    /// Writes every statistic key with a value that tells kind and statistic apart.
    void storeDistinctValues() {
        for (TankKind kind : progression::kTankKinds) {
            // The kind's index is added to each base value: Shooter 0, Laser 1, Gun 2, Splinter 3.
            // The Gun's fire rate, for example, becomes 2.5 + 2 = 4.5, so a mixed-up key shows as
            // a wrong number.
            const int k = static_cast<int>(kind);
            store().setInt(statisticKey(kind, SavedStat::Damage), 10 + k);
            store().setFloat(statisticKey(kind, SavedStat::Firerate), 2.5f + k);
            store().setFloat(statisticKey(kind, SavedStat::Cooldown), 0.5f + k);
            store().setInt(statisticKey(kind, SavedStat::Magazine), 40 + k);
        }
    }
    // The fallback of -1 is no value that these tests store, so a missing key fails the comparison
    // instead of passing unnoticed.
    void expectStored(TankKind kind, int damage, float rate, float cool, int magazine) {
        SCOPED_TRACE(kindName(kind));
        EXPECT_EQ(store().getInt(statisticKey(kind, SavedStat::Damage), -1), damage);
        EXPECT_FLOAT_EQ(store().getFloat(statisticKey(kind, SavedStat::Firerate), -1), rate);
        EXPECT_FLOAT_EQ(store().getFloat(statisticKey(kind, SavedStat::Cooldown), -1), cool);
        EXPECT_EQ(store().getInt(statisticKey(kind, SavedStat::Magazine), -1), magazine);
    }
};

TEST_F(SavedProgress, FreshStoreIsSeededWithTheStartValuesAndFlushed) {
    buildRoster();
    for (TankKind kind : progression::kTankKinds)
        expectStored(kind, 1, 1.0f, 5.0f, 30);
    // All sixteen values share one flush.
    EXPECT_EQ(store().flushCount(), 1);
    EXPECT_FALSE(store().hasKey(progression::kCoinsKey));
    EXPECT_FALSE(store().hasKey(progression::kCurrentLevelKey));
}

// The marker is what tells a seeded store from a fresh one. If the seeding stops early, the marker
// is still missing and the next start writes the whole set again.
TEST_F(SavedProgress, TheMarkerKeyIsSeededLastSoAnInterruptedSeedIsRedone) {
    buildRoster();
    const std::vector<std::string>& order = store().writeOrder();
    // Four kinds with four statistics each. The assertion also keeps back() from being called on
    // an empty list.
    ASSERT_EQ(order.size(), 16u);
    EXPECT_EQ(order.back(), progression::kStatisticsSeededKey);
}

TEST_F(SavedProgress, FreshStoreTakesTheScenesOwnFieldValues) {
    // The fields are changed while the scene is being built, before activation reads them. Those
    // without a suffix belong to the Shooter, 02 to the Laser, 03 to the Gun and 04 to the
    // Splinter.
    buildRoster([](engine::Scene&, progression::GameSettings& g) {
        g.shootdamage02 = 4;
        g.firerate03 = 2.5f;
        g.cooldown04 = 3.25f;
        g.shotsBeforeCooldown = 12;
    });
    expectStored(TankKind::Shooter, 1, 1.0f, 5.0f, 12);
    expectStored(TankKind::Laser, 4, 1.0f, 5.0f, 30);
    expectStored(TankKind::Gun, 1, 2.5f, 5.0f, 30);
    expectStored(TankKind::Splinter, 1, 1.0f, 3.25f, 30);
    EXPECT_EQ(roster().shootdamage02, 4);  // the fields keep their values
}

TEST_F(SavedProgress, LaterStartLoadsEverythingAndWritesNothing) {
    storeDistinctValues();
    // A key missing from a seeded set reads as 0 and is not written back.
    store().erase("gun_magazine");
    buildRoster();

    const progression::GameSettings& g = roster();
    EXPECT_EQ(g.shootdamage, 10);
    EXPECT_FLOAT_EQ(g.firerate, 2.5f);
    EXPECT_FLOAT_EQ(g.cooldown, 0.5f);
    EXPECT_EQ(g.shotsBeforeCooldown, 40);
    EXPECT_EQ(g.shootdamage02, 11);
    // Each expected value is the base plus the kind's index, here 0.5 + 1 for the Laser.
    EXPECT_FLOAT_EQ(g.cooldown02, 1.5f);
    EXPECT_FLOAT_EQ(g.firerate03, 4.5f);
    EXPECT_EQ(g.shotsBeforeCooldown03, 0);
    EXPECT_EQ(g.shotsBeforeCooldown04, 43);
    EXPECT_FALSE(store().hasKey("gun_magazine"));
    EXPECT_EQ(store().flushCount(), 0);
    expectStored(TankKind::Splinter, 13, 5.5f, 3.5f, 43);
}

// Losing the marker alone is enough: the other fifteen values are still stored, but they are
// overwritten with the start values.
TEST_F(SavedProgress, RemovingOnlyShooterDamageReseedsAllSixteen) {
    storeDistinctValues();
    store().erase(progression::kStatisticsSeededKey);
    buildRoster();
    for (TankKind kind : progression::kTankKinds)
        expectStored(kind, 1, 1.0f, 5.0f, 30);
    EXPECT_EQ(store().flushCount(), 1);
}

TEST_F(SavedProgress, ReactivationReloadsTheSavedStatisticsButKeepsBulletSpeeds) {
    buildRoster();
    step();
    // This changes only the field and not the store, so reactivation brings back the saved 1.
    roster().shootdamage03 = 9;
    roster().bulletrun03 = 7.5f;
    store().setFloat("gun_cooldown", 2.0f);

    engine::GameObject& pick = scene().require("PickManager");
    pick.setActive(false);
    pick.setActive(true);

    EXPECT_EQ(roster().shootdamage03, 1);
    EXPECT_FLOAT_EQ(roster().cooldown03, 2.0f);
    // The bullet speed has no saved statistic, so activation has nothing to load and the changed
    // value stays.
    EXPECT_FLOAT_EQ(roster().bulletrun03, 7.5f);
}

TEST_F(SavedProgress, ASceneReloadStartsFromTheSavedStatisticsAndTheBulletSpeedStartValue) {
    buildRoster();
    step();
    // An upgrade applies only to a deployed tank, so one has to be placed first.
    roster().TankSpawn01();
    upgradeCard(TankKind::Shooter, 0).shootdamage = 2;
    upgradeCard(TankKind::Shooter, 0).bulletrun = 1;
    roster().TestUpgrade01();
    // Damage 1 with a factor of 2 gives 1 + 2 = 3. The assertion proves that the upgrade took
    // effect before the reload discards it.
    ASSERT_EQ(roster().shootdamage, 3);

    world->requestReload();
    step();

    EXPECT_EQ(roster().shootdamage, 1);
    // The factor of 1 had doubled the speed from 5 to 10; the new scene starts at 5 again.
    EXPECT_FLOAT_EQ(roster().bulletrun, 5.0f);
    EXPECT_EQ(store().getInt("shooter_damage", -1), 1);
}

}  // namespace
}  // namespace progression_test
