// Permanent upgrade cards (CardsUpgrades): one saved statistic up per set pair of flags.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "progression/CardsUpgrades.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

using progression::CardsUpgrades;

// Texts copied out of the card's eight labels, so a snapshot stays as it was when the card is
// activated again.
struct Labels {
    std::array<std::string, 4> before, after;  // damage, fire rate, cooldown, magazine
};

// The card is built inactive, which lets a test change the store or the scene first. Each later
// activation applies the upgrade once more, so a test has to count its activations.
class UpgradeCards : public ProgressionFixture {
  protected:
    /// The menu: the roster on "PickManager" and one inactive card set up by `flags`.
    void buildMenu(const std::function<void(CardsUpgrades&)>& flags) {
        // `flags` is captured by value because the scene is built again on a reload, when the
        // argument of buildMenu no longer exists.
        buildRoster([flags](engine::Scene& s, progression::GameSettings&) {
            engine::GameObject& card = s.create("UpgradeCard");
            // The card is switched off before the component is added. Otherwise the upgrade could
            // run before the labels and flags are in place.
            card.setActive(false);
            auto& c = card.add<CardsUpgrades>();
            c.okButton = s.create("Ok", &card).add<engine::Button>();
            // The four before labels come first, then the four after labels, each group in the
            // order that Labels uses.
            std::array<engine::Ref<engine::Text>*, 8> labels{
                &c.before_damage, &c.before_firerate, &c.before_cooldwn, &c.before_magazine,
                &c.after_damage,  &c.after_firerate,  &c.after_cooldwn,  &c.after_magazine};
            for (std::size_t i = 0; i < labels.size(); ++i) {
                auto& text = s.create("Label" + std::to_string(i), &card).add<engine::Text>();
                // The dash marks a label that the card has not written; the tests in which nothing
                // may happen compare against it.
                text.text = "-";
                *labels[i] = text;
            }
            // The flags come last, so a test can also override the card's other fields here, such
            // as its step sizes.
            flags(c);
        });
    }
    // Walks the root objects, which include inactive ones, so the card is found while it is still
    // closed.
    engine::GameObject& cardObject() {
        for (auto& root : scene().roots())
            if (root->name() == "UpgradeCard") return *root;
        throw std::runtime_error("no UpgradeCard");
    }
    CardsUpgrades& card() { return cardObject().require<CardsUpgrades>(); }
    void activate() { cardObject().setActive(true); }
    void reactivate() {
        cardObject().setActive(false);
        cardObject().setActive(true);
    }
    Labels labels() {
        CardsUpgrades& c = card();
        return {{c.before_damage->text, c.before_firerate->text, c.before_cooldwn->text,
                 c.before_magazine->text},
                {c.after_damage->text, c.after_firerate->text, c.after_cooldwn->text,
                 c.after_magazine->text}};
    }
};

using Texts = std::array<std::string, 4>;

TEST_F(UpgradeCards, AShooterDamageCardOnAFreshStore) {
    buildMenu([](CardsUpgrades& c) { c.Shooter = c.damage = true; });
    // Building the menu has already seeded and flushed the fresh store, so flushes are counted
    // relative to this point.
    const int flushesBefore = store().flushCount();
    activate();

    EXPECT_EQ(labels().before, (Texts{"1", "1", "5", "30"}));
    EXPECT_EQ(labels().after, (Texts{"2", "1", "5", "30"}));
    EXPECT_EQ(store().getInt("shooter_damage", -1), 2);
    EXPECT_EQ(store().flushCount(), flushesBefore + 1);
    EXPECT_EQ(roster().shootdamage, 2);  // reloaded before the scene is
    // buildMenu never sets ManagerSettings, so the card must have found the roster by itself.
    EXPECT_EQ(card().ManagerSettings.tryGet(), &scene().require("PickManager"));
}

// The second activation starts from the saved result of the first: 5 becomes 4.9, then 4.9 becomes
// 4.8.
TEST_F(UpgradeCards, ALaserCooldownCardLowersItByATenthEachTime) {
    buildMenu([](CardsUpgrades& c) { c.Laser = c.cooldown = true; });
    activate();
    EXPECT_EQ(labels().before[2], "5");
    EXPECT_EQ(labels().after[2], "4.9");
    reactivate();
    EXPECT_EQ(labels().before[2], "4.9");
    EXPECT_EQ(labels().after[2], "4.8");
    // The expected value is written as two separate subtractions so that it carries the same kind
    // of rounding as two upgrades.
    EXPECT_FLOAT_EQ(store().getFloat("laser_cooldown", -1), 5.0f - 0.1f - 0.1f);
    EXPECT_FLOAT_EQ(roster().cooldown02, 5.0f - 0.1f - 0.1f);
}

TEST_F(UpgradeCards, TwoKindsWithFireRateRaiseBothShooterFirst) {
    buildMenu([](CardsUpgrades& c) { c.Shooter = c.Gun = c.firerate = true; });
    // This must follow buildMenu: seeding a fresh store writes all sixteen statistics and would
    // replace the 2.
    store().setFloat("gun_firerate", 2.0f);
    const int flushesBefore = store().flushCount();
    activate();
    EXPECT_FLOAT_EQ(store().getFloat("shooter_firerate", -1), 1.1f);
    EXPECT_FLOAT_EQ(store().getFloat("gun_firerate", -1), 2.1f);
    // Each kind's upgrade is flushed separately, so two kinds give two flushes.
    EXPECT_EQ(store().flushCount(), flushesBefore + 2);
    EXPECT_EQ(labels().before, (Texts{"1", "2", "5", "30"}));  // the Gun's values last
    EXPECT_EQ(labels().after, (Texts{"1", "2.1", "5", "30"}));
    // The Laser flag is not set, so its fire rate stays at the seeded 1.
    EXPECT_FLOAT_EQ(store().getFloat("laser_firerate", -1), 1.0f);
}

TEST_F(UpgradeCards, DamageThenMagazine) {
    buildMenu([](CardsUpgrades& c) { c.Shooter = c.damage = c.magazine = true; });
    activate();
    // The magazine step comes second: its before labels already show the raised damage.
    EXPECT_EQ(labels().before, (Texts{"2", "1", "5", "30"}));
    // The magazine goes from 30 to 31, while the damage keeps the 2 of the first step.
    EXPECT_EQ(labels().after, (Texts{"2", "1", "5", "31"}));
    EXPECT_EQ(roster().shootdamage, 2);
    EXPECT_EQ(roster().shotsBeforeCooldown, 31);
}

// The whole-number step is added to the magazine, 30 + 5 = 35. The fractional step is taken off
// the cooldown, 5 - 0.5 = 4.5.
TEST_F(UpgradeCards, TheStepsComeFromTheCardsOwnFields) {
    buildMenu([](CardsUpgrades& c) {
        c.Splinter = c.magazine = c.cooldown = true;
        c.int_upgrade = 5;
        c.float_upgrade = 0.5f;
    });
    activate();
    EXPECT_EQ(store().getInt("splinter_magazine", -1), 35);
    EXPECT_FLOAT_EQ(store().getFloat("splinter_cooldown", -1), 4.5f);
    EXPECT_EQ(labels().after, (Texts{"1", "1", "4.5", "35"}));
}

TEST_F(UpgradeCards, WithoutAPickManagerNothingIsReadOrWritten) {
    buildMenu([](CardsUpgrades& c) { c.Shooter = c.damage = true; });
    // The roster is switched off only after the build, so the store is already seeded and the
    // damage reads as 1 instead of the fallback -1.
    scene().require("PickManager").setActive(false);
    const int flushesBefore = store().flushCount();
    activate();
    EXPECT_EQ(store().getInt("shooter_damage", -1), 1);
    EXPECT_EQ(store().flushCount(), flushesBefore);
    EXPECT_EQ(labels().before, (Texts{"-", "-", "-", "-"}));
    EXPECT_EQ(card()._damage, 0);
}

// An upgrade needs a kind and a statistic. Two kinds without a statistic neither write to the
// store nor touch the labels.
TEST_F(UpgradeCards, WithoutAPairOfFlagsNothingHappens) {
    buildMenu([](CardsUpgrades& c) { c.Shooter = c.Laser = true; });
    const int flushesBefore = store().flushCount();
    activate();
    EXPECT_EQ(store().flushCount(), flushesBefore);
    EXPECT_EQ(labels().after, (Texts{"-", "-", "-", "-"}));
}

TEST_F(UpgradeCards, TheOkButtonReloadsTheSceneWhichKeepsTheUpgrade) {
    buildMenu([](CardsUpgrades& c) { c.Gun = c.damage = true; });
    activate();
    step();  // the card's first frame binds the OK button
    card().okButton->click();
    EXPECT_TRUE(cardObject().activeSelf());  // the reload comes at the end of the frame
    step();
    // The new scene's roster loads the Gun's raised damage, 1 + 1 = 2, from the store. The card is
    // closed there, so the upgrade is not applied a second time.
    EXPECT_EQ(roster().shootdamage03, 2);
    EXPECT_FALSE(cardObject().activeSelf());  // a fresh scene: the card is closed again
}

}  // namespace
}  // namespace progression_test
