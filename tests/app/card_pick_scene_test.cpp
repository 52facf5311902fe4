// The level-up pick of the game's own scene as a player meets it: three different offers on
// every pick, and under each card the figures of its offer, which are what the click gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/TurretFireCycle.h"
#include "comforts/RangeRing.h"
#include "engine/Format.h"
#include "progression/CardManager.h"
#include "progression/CardPreview.h"
#include "progression/CardUI.h"
#include "progression/GameSettings.h"
#include "tests/app/GameSceneFixture.h"

namespace {

using progression::CardPreview;
using progression::GameSettings;
using progression::TankKind;
using progression::TankStats;
using Tone = CardPreview::Line::Tone;

// Checks that what the level-up cards promise is what a click delivers. The scene tests load the
// main scene, press Play to reach the pick, read a card's visible text, click, and compare that
// text with the turret's or the roster's figures. The next pick is opened by setting
// Canvas/StartPick active again, and cards are looked up by TankKind, since the draw decides which
// ones show. A separate parameterised suite needs no scene: it feeds CardPreview::upgradeLines
// plain before and after stats.
class CardPickScene : public app_test::GameScene {
  protected:
    GameSettings& roster() { return at("PickManager").require<GameSettings>(); }
    /// The preview lines a card shows, the empty ones left out.
    static std::vector<std::string> previewOf(engine::GameObject& card) {
        std::vector<std::string> shown;
        for (const auto& line : card.require<CardPreview>().lines)
            if (!line->text.empty()) shown.push_back(line->text);
        return shown;
    }
    static std::pair<std::string, std::string> offerOf(engine::GameObject& card) {
        return {card.child("Title")->require<engine::Text>().text,
                card.child("Description")->require<engine::Text>().text};
    }
    /// Opens the pick (again) until it shows a card for `kind`; nullptr if it never does.
    engine::GameObject* openPickShowing(TankKind kind) {
        // The draw is random, so the search is bounded: a kind that never turns up gives nullptr
        // after 100 openings, not an endless test.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Switched off first so that setting it active is a real change each time, even when
            // the pick is already open.
            at("Canvas/StartPick").setActive(false);
            at("Canvas/StartPick").setActive(true);
            if (engine::GameObject* card = cardFor(kind)) return card;
        }
        return nullptr;
    }
    /// The shown card that stands for `kind`, or nullptr.
    engine::GameObject* cardFor(TankKind kind) {
        for (engine::GameObject* card : shownCards())
            if (card->require<progression::CardManager>().standsFor(kind)) return card;
        return nullptr;
    }
};

TEST_F(CardPickScene, EveryPickShowsThreeDifferentOffersWhateverIsOnTheField) {
    for (int battle : {1, 3, 7}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("battle " + std::to_string(battle) + ", seed " + std::to_string(seed));
            // Seeded before the load, so that the draws made from there on repeat for the battle
            // and seed named in the trace.
            world->random().seed(seed);
            store().setInt("CurrentLevel", battle);
            loadMain();
            pressPlay();
            // From no tank on the field to all four, then upgrades only.
            for (int pick = 0; pick < 12; ++pick) {
                const std::vector<engine::GameObject*> cards = shownCards();
                ASSERT_EQ(cards.size(), 3u);
                // Equal pairs collapse in the set, so a size of 3 means no two cards match. Title
                // and description count together: two cards may share one of them.
                std::set<std::pair<std::string, std::string>> offers;
                for (engine::GameObject* card : cards)
                    offers.insert(offerOf(*card));
                EXPECT_EQ(offers.size(), 3u) << "pick " << pick;
                // The seed fixes which place is clicked for a whole run: seeds 1, 2 and 3 click
                // cards 1, 2 and 0, so over 12 seeds each place gets four runs.
                cards[seed % 3]->require<engine::Button>().click();
                at("Canvas/StartPick").setActive(true);  // the next level-up
            }
        }
    }
}

TEST_F(CardPickScene, ANewTankCardShowsItsRoleAndTheFiguresItDeploysWith) {
    loadMain();
    pressPlay();
    for (TankKind kind : progression::kTankKinds) {
        SCOPED_TRACE(GameSettings::cloneName(kind));
        // Earlier rounds have deployed only their own kinds, so a card found here offers a new
        // tank and not an upgrade.
        engine::GameObject* card = cardFor(kind);
        if (!card) continue;  // one kind of the four stays unshown
        const std::vector<std::string> preview = previewOf(*card);
        card->require<engine::Button>().click();
        const auto& turret =
            scene().require(GameSettings::cloneName(kind)).require<battle::TurretFireCycle>();
        // Stops the test before the indexing below could run past a shorter preview.
        ASSERT_EQ(preview.size(), 4u);
        EXPECT_EQ(preview[0], card->require<CardPreview>().role);
        EXPECT_FALSE(preview[0].empty());
        EXPECT_EQ(preview[1], "Damage " + engine::formatInt(turret.gunDMG) + " \u00B7 range " +
                                  engine::formatShort(turret.targetingRange));
        EXPECT_EQ(preview[2], engine::formatShort(turret.bps) + " shots/s");
        EXPECT_EQ(preview[3], "Magazine " + engine::formatInt(turret.shotsBeforeCooldown) +
                                  ", then " + engine::formatShort(turret.cooldownTime) +
                                  "\u00A0s cooldown");
        at("Canvas/StartPick").setActive(true);
    }
}

TEST_F(CardPickScene, EveryUpgradeCardPreviewsWhatItsClickGives) {
    loadMain();
    pressPlay();
    // How many upgrade indexes to try for each kind, looked up by the kind's integer value, so the
    // order must match TankKind. An entry of 17 tries 0 to 16; a kind that gains a card needs a
    // higher entry, or the new index goes untested.
    const int bounds[] = {17, 15, 17, 17};
    for (TankKind kind : progression::kTankKinds) {
        // All four tanks go on the field first, so that the cards found below are upgrades and not
        // offers to deploy.
        roster().deploy(kind);
        ASSERT_NE(scene().find(GameSettings::cloneName(kind)), nullptr);
    }
    for (TankKind kind : progression::kTankKinds) {
        for (int index = 0; index < bounds[static_cast<int>(kind)]; ++index) {
            SCOPED_TRACE(std::string(GameSettings::cloneName(kind)) + " card " +
                         std::to_string(index));
            engine::GameObject* card = openPickShowing(kind);
            ASSERT_NE(card, nullptr);
            // This card's draw, as if the random number had fallen on `index`.
            auto& offer = card->require<progression::CardManager>();
            offer.randomsaver = std::to_string(index);
            // The preview was composed for the card's own draw. Running onActivate again rebuilds
            // it for the index just stored; otherwise the text would describe one upgrade and the
            // click could give another.
            card->require<CardPreview>().onActivate();
            const std::vector<std::string> preview = previewOf(*card);

            // Read afresh for each card, because the clicks add up: index 5 starts from the stats
            // that indexes 0 to 4 left behind.
            const TankStats before = roster().stats(kind);
            card->require<engine::Button>().click();
            const TankStats after = roster().stats(kind);
            std::vector<std::string> expected;
            for (const auto& line : CardPreview::upgradeLines(before, after))
                expected.push_back(line.text);
            EXPECT_EQ(preview, expected);
            // Without this, a click that does nothing would pass: both sides would hold the same
            // "No change at these values" line.
            EXPECT_FALSE(before.damage == after.damage && before.firerate == after.firerate &&
                         before.cooldown == after.cooldown && before.magazine == after.magazine &&
                         before.bulletSpeed == after.bulletSpeed)
                << "the card changes nothing it could show";
        }
    }
}

struct UpgradeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* label;
    // The cases show the order of the braces: fire rate first, damage second, cooldown fourth,
    // magazine fifth.
    TankStats before;
    TankStats after;
    std::vector<CardPreview::Line> lines;
};

class UpgradeLines : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeLines, GainsAndCostsDifferByArrowAndTone) {
    // Whole lists are compared, so a surplus line or a changed order fails as well as a wrong
    // text.
    EXPECT_EQ(CardPreview::upgradeLines(GetParam().before, GetParam().after), GetParam().lines);
}

// The arrow follows the benefit, not the number: a cooldown going from 5 to 4 points up, one going
// from 5 to 6 points down. Equal stats still give one plain line, not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeLines,
    ::testing::Values(
        // "+40% fire rate, +20% cooldown": the longer cooldown is a cost, though it grows.
        UpgradeCase{"Overdrive",
                    {1, 1, 6, 5, 30},
                    {1.4f, 1, 6, 6, 30},
                    {{"\u25B2 Fire rate\n1/s \u2192 1.4/s", Tone::Gain},
                     {"\u25BC Cooldown\n5\u00A0s \u2192 6\u00A0s", Tone::Cost}}},
        // "-20% cooldown": the shorter cooldown is a gain, though it shrinks.
        UpgradeCase{"QuickReload",
                    {1, 1, 6, 5, 30},
                    {1, 1, 6, 4, 30},
                    {{"\u25B2 Cooldown\n5\u00A0s \u2192 4\u00A0s", Tone::Gain}}},
        UpgradeCase{"DoubleTap",
                    {1, 2, 6, 5, 30},
                    {1, 4, 6, 5, 21},
                    {{"\u25B2 Damage\n2 \u2192 4", Tone::Gain},
                     {"\u25BC Magazine\n30 \u2192 21", Tone::Cost}}},
        UpgradeCase{"NothingMoves",
                    {1, 1, 6, 5, 2},
                    {1, 1, 6, 5, 2},
                    {{"No change at these values", Tone::Plain}}}),
    [](const auto& tested) { return std::string(tested.param.label); });

}  // namespace

namespace {

// The tap-a-tank panel names the kind and, for the Gun and the Splinter, what a shot becomes.
TEST_F(CardPickScene, ATappedTankSaysItsKindAndHowItFires) {
    loadMain();
    pressPlay();
    const std::pair<TankKind, const char*> kinds[] = {
        {TankKind::Shooter, "Shooter\n"},
        {TankKind::Laser, "Laser\n"},
        {TankKind::Gun, "Gun: each shot is 3 shells\n"},
        {TankKind::Splinter, "Splinter: a hit bursts into up to 3 fragments\n"},
    };
    for (const auto& [kind, firstLine] : kinds) {
        roster().deploy(kind);
        auto& ring = scene().require(GameSettings::cloneName(kind)).require<comforts::RangeRing>();
        // The newline in each expected text pins the whole first line, so a Shooter or Laser with
        // an added explanation would fail.
        EXPECT_TRUE(ring.statsText().starts_with(firstLine)) << ring.statsText();
    }
}

}  // namespace
