// How the built-in player reads and weighs the cards of a level-up pick.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "app/core/CardJudge.h"

namespace {

using app::CardEffect;
using app::CardOffer;
using app::TankStats;
using progression::TankKind;

// One card text and the fractions it must be read as, filled by position: fire rate, damage,
// cooldown, magazine, bullet speed.
struct EffectCase {
    const char* description;
    CardEffect expected;
};

class CardTexts : public ::testing::TestWithParam<EffectCase> {};

// Compares field by field, so a percentage credited to the wrong statistic fails twice: once where
// it is missing and once where it turned up.
TEST_P(CardTexts, AreReadAsFractionsOfTheStatistics) {
    const EffectCase& c = GetParam();
    const CardEffect e = app::readCardEffect(c.description);
    EXPECT_FLOAT_EQ(e.fireRate, c.expected.fireRate) << c.description;
    EXPECT_FLOAT_EQ(e.damage, c.expected.damage) << c.description;
    EXPECT_FLOAT_EQ(e.cooldown, c.expected.cooldown) << c.description;
    EXPECT_FLOAT_EQ(e.magazine, c.expected.magazine) << c.description;
    EXPECT_FLOAT_EQ(e.bulletSpeed, c.expected.bulletSpeed) << c.description;
}

// A multi-byte minus sign and a plain hyphen both make a fraction negative. The literals break off
// after the hex escapes because a digit right behind would be taken into the last escape. An
// unknown statistic does not spoil the rest: "+20% luck, +5% damage" still gives 0.05 damage.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, CardTexts,
    ::testing::Values(EffectCase{"+20% fire rate", {0.2f, 0, 0, 0, 0}},
                      EffectCase{"+100% damage, \xE2\x88\x92"
                                 "20% fire rate",
                                 {-0.2f, 1, 0, 0, 0}},
                      EffectCase{"\xE2\x88\x92"
                                 "35% cooldown",
                                 {0, 0, -0.35f, 0, 0}},
                      EffectCase{"+40% fire rate, +20% cooldown", {0.4f, 0, 0.2f, 0, 0}},
                      EffectCase{"-10% magazine, +50% shell speed", {0, 0, 0, -0.1f, 0.5f}},
                      EffectCase{"+10% fire rate, \xE2\x88\x92"
                                 "10% cooldown, +10% magazine",
                                 {0.1f, 0, -0.1f, 0.1f, 0}},
                      EffectCase{"+30% bullet speed", {0, 0, 0, 0, 0.3f}},
                      // What the player cannot read counts for nothing.
                      EffectCase{"new tower", {}}, EffectCase{"", {}}, EffectCase{"+% damage", {}},
                      EffectCase{"+20% luck, +5% damage", {0, 0.05f, 0, 0, 0}}));

TEST(CardJudge, WorksTheUpgradeOutAsTheRosterDoes) {
    const TankStats fresh{1.0f, 1, 5.0f, 30};
    const TankStats doubled = app::afterCard(fresh, app::readCardEffect("+100% damage"));
    EXPECT_EQ(doubled.damage, 2);
    // Whole-number statistics round down: +50% of 1 damage is nothing.
    EXPECT_EQ(app::afterCard(fresh, app::readCardEffect("+50% damage")).damage, 1);
    EXPECT_EQ(app::afterCard(fresh, app::readCardEffect("+10% magazine")).magazine, 33);
    // The fraction keeps its sign here, 5 s less a fifth being 4 s, whereas TankStats::upgraded
    // subtracts the card's cooldown factor.
    EXPECT_FLOAT_EQ(app::afterCard(fresh, app::readCardEffect("\xE2\x88\x92"
                                                              "20% cooldown"))
                        .cooldown,
                    4.0f);
    // A magazine of 30 at 1 shot per second, then 5 s of cooldown: 30 damage every 35 s.
    EXPECT_FLOAT_EQ(app::sustainedDamage(TankKind::Shooter, fresh), 30.0f / 35.0f);
    // The gun counts three times for the same statistics: 90 damage every 35 s.
    EXPECT_FLOAT_EQ(app::sustainedDamage(TankKind::Gun, fresh), 3 * 30.0f / 35.0f);
}

CardOffer newTank(TankKind kind) {
    CardOffer o;
    o.kind = kind;
    o.newTank = true;
    o.description = "new tower";
    return o;
}

// Without stats the offer carries the default figures of app::TankStats.
CardOffer upgrade(TankKind kind, const char* description, TankStats stats = {}) {
    CardOffer o;
    o.kind = kind;
    o.description = description;
    o.stats = stats;
    return o;
}

// Doubling INT_MAX does not fit an int, so the upgraded values must stop at INT_MAX. The product
// of damage and magazine is also beyond int, yet the sustained damage must come out finite and
// positive.
TEST(CardJudge, WeighsStatisticsAtTheIntLimitWithoutOverflowing) {
    TankStats huge;
    huge.damage = INT_MAX;
    huge.magazine = INT_MAX;
    const float damage = app::sustainedDamage(TankKind::Shooter, huge);
    EXPECT_TRUE(std::isfinite(damage) && damage > 0) << damage;
    const TankStats after =
        app::afterCard(huge, app::readCardEffect("+100% damage, +50% magazine"));
    EXPECT_EQ(after.damage, INT_MAX);
    EXPECT_EQ(after.magazine, INT_MAX);
}

TEST(CardJudge, TakesANewTankBeforeAnyUpgrade) {
    const std::vector<CardOffer> offers{upgrade(TankKind::Shooter, "+100% damage"),
                                        newTank(TankKind::Laser),
                                        upgrade(TankKind::Gun, "+100% damage")};
    // The result is an index into the offers: 1 is the new laser, though the upgrades on both
    // sides of it double the damage.
    EXPECT_EQ(app::chooseCard(offers, {}), 1);
}

TEST(CardJudge, AmongNewTanksTakesTheKindWithTheMostShots) {
    EXPECT_EQ(
        app::chooseCard(
            {newTank(TankKind::Laser), newTank(TankKind::Gun), newTank(TankKind::Splinter)}, {}),
        1);
    // Equal kinds: the first shown.
    EXPECT_EQ(app::chooseCard({newTank(TankKind::Shooter), newTank(TankKind::Laser)}, {}), 0);
}

TEST(CardJudge, TakesTheUpgradeThatAddsTheMostDamagePerSecond) {
    const TankStats strong{2.0f, 4, 3.0f, 40};
    const std::vector<CardOffer> offers{
        upgrade(TankKind::Shooter, "+20% fire rate"),
        upgrade(TankKind::Shooter, "+50% damage"),  // worth nothing at 1 damage
        upgrade(TankKind::Laser, "+20% fire rate", strong),
        upgrade(TankKind::Laser, "+40% fire rate, +200% cooldown", strong)};
    // The strong laser deals 160 damage in 20 s of firing plus 3 s of cooldown, about 6.96 per
    // second. At +20% fire rate the cycle is 19.67 s, about 8.14 per second; the last card's 14.29
    // s of firing plus 9 s of cooldown gives about 6.87, a loss despite the faster fire.
    EXPECT_EQ(app::chooseCard(offers, {}), 2);
}

// The second argument holds the indices already tried; once both are in it, -1 says no card is
// left.
TEST(CardJudge, SkipsTheCardsAlreadyTriedOnThisPick) {
    const std::vector<CardOffer> offers{newTank(TankKind::Gun), newTank(TankKind::Shooter)};
    EXPECT_EQ(app::chooseCard(offers, {0}), 1);
    EXPECT_EQ(app::chooseCard(offers, {0, 1}), -1);
}

}  // namespace
