// The level-up card pick: display variants, candidate cards and their offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "progression/CardManager.h"
#include "progression/Display2Cards.h"
#include "progression/Display3Cards.h"
#include "progression/DisplayCards.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

using progression::CardManager;

// Activating the panel makes a pick: the display shows three candidates, and each one fills in its
// offer. A test can open and close the panel repeatedly to sample many picks from one scene.
class CardPick : public ProgressionFixture {
  protected:
    /// The panel carries `Display`; candidate i stands for kinds[i].
    template <class Display>
    void buildPick(std::vector<TankKind> kinds) {
        // `kinds` is copied into the callback, so it does not depend on the parameter's lifetime.
        buildRoster([kinds](engine::Scene& s, progression::GameSettings& g) {
            engine::GameObject& panel = g.StartPick.get();
            auto& display = panel.add<Display>();
            // Writes into slots the display already has, so `kinds` must not be longer than
            // `cards`: 4 for Display2Cards, 6 for Display3Cards, 8 for DisplayCards.
            for (std::size_t i = 0; i < kinds.size(); ++i)
                display.cards[i] =
                    addCandidate(s, panel, "Card" + std::to_string(i), kinds[i], g.object())
                        .object()
                        .ref();
        });
        step();  // first frame: the deployment points become free
    }

    // The offers are ready as soon as this returns; the tests read them without a step() in
    // between.
    void open() { panel().setActive(true); }
    void close() { panel().setActive(false); }

    // Returns hidden candidates too, and skips children that have no CardManager.
    std::vector<CardManager*> candidates() {
        std::vector<CardManager*> all;
        for (auto& child : panel().children())
            if (auto* card = child->get<CardManager>()) all.push_back(card);
        return all;
    }
    // Tests each card's own flag, not whether it is visible. After the panel closes, an empty
    // result therefore proves that the cards themselves were switched off.
    std::vector<CardManager*> shown() {
        std::vector<CardManager*> active;
        for (CardManager* card : candidates())
            if (card->object().activeSelf()) active.push_back(card);
        return active;
    }
    static std::string title(CardManager& card) { return card.cardName->text; }
    static std::string description(CardManager& card) { return card.cardDescription->text; }
    // Shooter is the fallback, so a card with no flag set also counts as a Shooter.
    static TankKind kindOf(const CardManager& card) {
        if (card.Laser) return TankKind::Laser;
        if (card.Gun) return TankKind::Gun;
        if (card.Splinter) return TankKind::Splinter;
        return TankKind::Shooter;
    }
    // Uses up the four points with one tank per kind. No new tower is left to offer, so picks
    // opened afterwards consist of upgrades.
    void deployAll() {
        for (TankKind kind : progression::kTankKinds)
            roster().deploy(kind);
    }
};

// Four entries, matching the four slots of Display2Cards.
const std::vector<TankKind> kOneOfEach{TankKind::Shooter, TankKind::Laser, TankKind::Gun,
                                       TankKind::Splinter};

// One listener on every reopening shows that closing without a click leaves none behind to pile
// up. With three of four cards shown per pick, 30 picks are ample for each kind to appear.
TEST_F(CardPick, TheFirstPickOffersNewTowersTitledWithTheirKind) {
    buildPick<progression::Display2Cards>(kOneOfEach);
    std::set<std::string> seen;
    for (int pick = 0; pick < 30; ++pick) {
        open();
        ASSERT_EQ(shown().size(), 3u);
        for (CardManager* card : shown()) {
            EXPECT_EQ(title(*card), kindName(kindOf(*card)));
            EXPECT_EQ(description(*card), "new tower");
            EXPECT_EQ(card->button->listenerCount(), 1u);
            seen.insert(title(*card));
        }
        close();
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CardPick, ClickingANewTowerDeploysItAndClosesThePick) {
    buildPick<progression::Display2Cards>(kOneOfEach);
    // A scale other than 1 before the pick shows that the click sets normal speed and does not
    // restore the earlier value.
    world->time().setTimeScale(0.5f);
    open();
    EXPECT_EQ(world->time().timeScale(), 0.0f);
    CardManager& card = *shown().front();
    const TankKind kind = kindOf(card);
    card.button->click();

    EXPECT_EQ(countNamed(progression::GameSettings::cloneName(kind)), 1);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(shown().empty());
    // Covers the candidates that were not clicked as well: a listener left on one of them would
    // fire again in a later pick.
    for (CardManager* c : candidates())
        EXPECT_EQ(c->button->listenerCount(), 0u);
    EXPECT_EQ(world->time().timeScale(), 1.0f);
}

TEST_F(CardPick, WithoutAFreePointTheClickDoesNothingAndThePickStaysOpen) {
    buildPick<progression::Display2Cards>(kOneOfEach);
    // Has to come after buildPick, whose step() fills the list of free points.
    roster().spawn_points.clear();
    open();
    CardManager& card = *shown().front();
    card.button->click();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(shown().size(), 3u);
    // The listener must survive the failed click, or the open pick could no longer be answered
    // while time stands still.
    EXPECT_EQ(card.button->listenerCount(), 1u);
    EXPECT_EQ(world->time().timeScale(), 0.0f);
}

TEST_F(CardPick, OnceEveryKindIsDeployedEveryCardOffersAnUpgrade) {
    buildPick<progression::Display2Cards>(kOneOfEach);
    // Must precede open(), because the kind of offer is settled when the panel opens.
    deployAll();
    open();
    ASSERT_EQ(shown().size(), 3u);
    for (CardManager* card : shown()) {
        // randomsaver holds the drawn index as text: a Gun card with "5" must be titled "Gun 5".
        const std::string expected = std::string(kindName(kindOf(*card))) + " " + card->randomsaver;
        EXPECT_EQ(title(*card), expected);
        EXPECT_EQ(description(*card), "upgrade " + expected);
        // An upgrade offer registers two listeners, where a new-tower offer registers one.
        EXPECT_EQ(card->button->listenerCount(), 2u);
    }
}

TEST_F(CardPick, ClickingTheFirstOfThreeUpgradeOffersAppliesThatCardsOwnDraw) {
    // Four cards of one kind draw from the same list, and each draw overwrites the roster's
    // SetRandomObject. The click therefore has to bring back the clicked card's own draw.
    buildPick<progression::Display2Cards>(std::vector<TankKind>(4, TankKind::Shooter));
    // Deploys the Shooter, so its cards offer upgrades and there is a turret to check at the end.
    roster().TankSpawn01();
    // Card i adds i x damage, so the damage tells which card was applied.
    for (int i = 0; i < kCardsPerKind; ++i)
        upgradeCard(TankKind::Shooter, i).shootdamage = static_cast<float>(i);

    std::vector<std::string> draws;
    // The test says something only if the first and last draws differ, so it retries until they
    // do. The break leaves the panel open for the click, while a failed attempt closes it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Leaves only this pick's draws in the log, which makes the count of three lines exact.
        world->log().clearCaptured();
        open();
        draws = logLines();  // each offer writes its draw, in the order the cards were shown
        ASSERT_EQ(draws.size(), 3u);
        if (draws.front() != draws.back()) break;
        close();
    }
    ASSERT_NE(draws.front(), draws.back());
    // Before the click the roster holds the last draw, so applying that value for the first card
    // would be caught below.
    ASSERT_EQ(roster().SetRandomObject, std::stoi(draws.back()));

    const auto cards = shown();
    // Child order need not be the order of showing, so the card is found by its draw. If the
    // middle card drew the same number, either one is a correct match.
    auto first = std::find_if(cards.begin(), cards.end(),
                              [&](CardManager* c) { return c->randomsaver == draws.front(); });
    ASSERT_NE(first, cards.end());
    (*first)->button->click();

    const int draw = std::stoi(draws.front());
    EXPECT_EQ(roster().SetRandomObject, draw);
    // The damage starts at 1 and card i adds i times that: draw 7 gives 1 + 7 = 8.
    EXPECT_EQ(roster().shootdamage, 1 + draw);
    // The tank already on the field must get the raise too, not only the roster.
    EXPECT_EQ(deployed(TankKind::Shooter).require<battle::TurretFireCycle>().gunDMG, 1 + draw);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_TRUE(shown().empty());
}

TEST_F(CardPick, LaserOffersUseOnlyTheFirstFifteenCards) {
    // Three of these four cards are shown, so every pick has at least one Laser and one Shooter
    // offer.
    buildPick<progression::Display2Cards>(
        {TankKind::Laser, TankKind::Laser, TankKind::Shooter, TankKind::Shooter});
    deployAll();
    std::map<TankKind, std::set<int>> draws;
    for (int pick = 0; pick < 300; ++pick) {
        open();
        for (CardManager* card : shown())
            draws[kindOf(*card)].insert(std::stoi(card->randomsaver));
        close();
    }
    // The sets are ordered, so begin and rbegin are the lowest and highest draw. Bounds 0 and 14
    // with 15 entries mean every index between was drawn. The Laser list itself holds 17 cards, so
    // the limit does not come from its length.
    EXPECT_EQ(*draws[TankKind::Laser].begin(), 0);
    EXPECT_EQ(*draws[TankKind::Laser].rbegin(), 14);
    EXPECT_EQ(draws[TankKind::Laser].size(), 15u);
    EXPECT_EQ(*draws[TankKind::Shooter].rbegin(), 16);
    EXPECT_EQ(draws[TankKind::Shooter].size(), 17u);
}

/// Over many picks: always three different candidates, each about equally often.
class CardPickOdds : public CardPick {
  protected:
    // `n` must equal the slot count of `Display`. All candidates share one kind, so only their
    // position can influence how often they are shown.
    template <class Display>
    void run(std::size_t n) {
        buildPick<Display>(std::vector<TankKind>(n, TankKind::Gun));
        ASSERT_EQ(candidates().size(), n);
        std::map<std::string, int> counts;
        // Scales with n to keep the expectation constant: 4 candidates get 400 picks, 1200
        // showings, 300 each; 8 get 800 picks, 2400 showings, again 300 each.
        const int picks = 100 * static_cast<int>(n);
        for (int i = 0; i < picks; ++i) {
            open();
            const auto cards = shown();
            ASSERT_EQ(cards.size(), 3u);  // three activations of three different cards
            for (CardManager* card : cards)
                ++counts[card->object().name()];
            close();
        }
        // Needed before the range checks, since a candidate that was never shown has no entry and
        // the loop would pass over it.
        ASSERT_EQ(counts.size(), n);
        // Each candidate is expected in 3 of n picks: 300 times; the seed is fixed.
        for (const auto& [name, count] : counts) {
            // The margin of 70 is over five standard deviations even for eight candidates, where
            // one deviation is about 13.7, so a fair shuffle stays inside it.
            EXPECT_GT(count, 230) << name;
            EXPECT_LT(count, 370) << name;
        }
    }
};

TEST_F(CardPickOdds, FourCandidates) {
    run<progression::Display2Cards>(4);
}
TEST_F(CardPickOdds, SixCandidates) {
    run<progression::Display3Cards>(6);
}
TEST_F(CardPickOdds, EightCandidates) {
    run<progression::DisplayCards>(8);
}

// Needs no scene. buildPick relies on these sizes because it assigns to the slots without growing
// the vector.
TEST(CardDisplay, VariantsStartWithTheirNumberOfEmptyCandidates) {
    EXPECT_EQ(progression::Display2Cards().cards.size(), 4u);
    EXPECT_EQ(progression::Display3Cards().cards.size(), 6u);
    EXPECT_EQ(progression::DisplayCards().cards.size(), 8u);
}

TEST_F(CardPick, ShuffleKeepsEveryEntry) {
    buildPick<progression::Display2Cards>(kOneOfEach);
    auto& display = panel().require<progression::Display2Cards>();
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Shuffles in place. Comparing a sorted copy catches lost or doubled entries but says nothing
    // about the resulting order.
    display.Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace progression_test
