// The wheel of fortune and the stand-alone spin button.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "meta/CoinFortune.h"
#include "meta/SpinButton.h"
#include "meta/WheelOfFortune.h"
#include "progression/CardsUpgrades.h"
#include "tests/meta/MetaParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using meta::CoinMaster;
using meta::WheelOfFortune;
using meta_test::makeButton;
using meta_test::makeLabel;
using meta_test::makeWallet;

// Checks the wheel from its first frame to the prize it hands out, and the simpler spin button. In
// its first frame the wheel draws eight prizes from the list for the stored battle number, sets
// the price and labels the segments; later frames compare the wallet with the price. A click takes
// the price and turns the disc, and the angle at rest selects the segment whose prize is cloned
// under the canvas. The draw is random, so the tests look up which prize landed where instead of
// expecting an order. This first colour marks segment images the wheel has left alone.
constexpr engine::Color kSceneColour{0.1f, 0.2f, 0.3f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
// The wheel's title has this colour while the wallet can pay, and the light grey below while it
// cannot.
constexpr engine::Color kGold{0.99607843f, 0.8352941f, 0.019607844f, 1};
// The wheel's price turns orange when the wallet is short; the stand-alone button uses plain red
// for the same case.
constexpr engine::Color kOrange{0.99215686f, 0.36862746f, 0.019607844f, 1};
constexpr engine::Color kLightGrey{0.8980392f, 0.8980392f, 0.8980392f, 1};

// The title equals the object's name and the text is the name with a "+" before it, so a test can
// work out the expected labels from the drawn object.
engine::GameObject& coinPrize(engine::Scene& s, const std::string& name) {
    engine::GameObject& prize = s.createTemplate(name);
    auto& coins = prize.add<meta::CoinFortune>();
    coins.namecard = name;
    coins.descard = "+" + name;
    return prize;
}

engine::GameObject& cardPrize(engine::Scene& s, const std::string& name, const std::string& hex) {
    engine::GameObject& prize = s.createTemplate(name);
    auto& card = prize.add<progression::CardsUpgrades>();
    card.namecard = name;
    card.descard = "+" + name;
    // Passed on as raw text, so a test can also give a colour that cannot be parsed.
    card.hexColor = hex;
    return prize;
}

/// Prize lists of coin cards named "<prefix>0".."<prefix>N-1".
std::vector<engine::ObjectRef> coinList(engine::Scene& s, const std::string& prefix, int n) {
    std::vector<engine::ObjectRef> list;
    for (int i = 0; i < n; ++i)
        list.push_back(coinPrize(s, prefix + std::to_string(i)).ref());
    return list;
}

class WheelTest : public testing_support::WorldFixture {
  protected:
    CoinMaster* wallet = nullptr;
    WheelOfFortune* wheel = nullptr;
    engine::GameObject* disc = nullptr;
    engine::GameObject* canvas = nullptr;

    /// The menu's wheel with eight segments. `lists` fills the three prize lists (by default
    /// 8, 10 and 10 coin cards named A*, B*, C*).
    void buildWheel(int designerPrice,
                    std::function<void(engine::Scene&, WheelOfFortune&)> lists = {}) {
        // Everything but the fixture is captured by value, so the builder does not depend on the
        // arguments of buildWheel staying alive.
        buildScene([this, designerPrice, lists](engine::Scene& s) {
            wallet = &makeWallet(s);
            canvas = &s.create("Canvas");
            engine::GameObject& object = s.create("Wheel", canvas);
            wheel = &object.add<WheelOfFortune>();
            disc = &s.create("Disc", &object);
            wheel->wheelSprite = disc->ref();
            wheel->spinButton = makeButton(s, "Spin", &object);
            wheel->battleButton = makeButton(s, "Battle", canvas);
            wheel->priceText = makeLabel(s, "Price", &object);
            wheel->titleWheel = makeLabel(s, "Title", &object);
            wheel->canvasTransform = canvas->ref();
            wheel->spinPrice = designerPrice;
            // The two label lists and the image list are filled in the same order, so index k
            // means the same segment in all of them. The texts "title k" and "desc k" show later
            // whether a label was overwritten.
            for (int k = 0; k < 8; ++k) {
                std::string n = std::to_string(k);
                wheel->textObjectsList.push_back(makeLabel(s, "Title" + n, disc, "title " + n));
                wheel->textObjectsList2.push_back(makeLabel(s, "Desc" + n, disc, "desc " + n));
                engine::Image& image = s.create("Segment" + n, disc).add<engine::Image>();
                image.color = kSceneColour;
                wheel->imageList.push_back(image);
            }
            if (lists) {
                lists(s, *wheel);
            } else {
                // Eight is just enough to fill the wheel; the lists of ten leave two prizes out in
                // a draw.
                wheel->masterObjectList = coinList(s, "A", 8);
                wheel->masterObjectList2 = coinList(s, "B", 10);
                wheel->masterObjectList3 = coinList(s, "C", 10);
            }
        });
    }
    // Call it before buildWheel: the wallet takes its count from the store while the scene is
    // built.
    void giveCoins(int coins) { store().setInt("Coins", coins); }

    engine::Button& spinButton() { return wheel->spinButton.get(); }
    engine::Button& battleButton() { return wheel->battleButton.get(); }
    /// Names of the won prizes' clones under the canvas.
    std::vector<std::string> clonesOnCanvas() {
        // A won prize is recognised by the "(Clone)" in its name; the canvas's own children, the
        // wheel and the battle button, do not have it.
        std::vector<std::string> names;
        for (auto& child : canvas->children())
            if (child->name().find("(Clone)") != std::string::npos) names.push_back(child->name());
        return names;
    }
    std::optional<std::string> chosenCellLine() {
        // Returns the first log line that names the chosen cell; the number in it counts from 1.
        for (const std::string& line : logLines())
            if (line.find("Выбрана ячейка: ") != std::string::npos) return line;
        return std::nullopt;
    }
};

// --- prize list and price by battle number ---------------------------------------------------

struct ListCase {
    int storedBattle;  // -1: no "CurrentLevel" key
    int designerPrice;
    int expectedList;  // 1, 2 or 3
    int expectedPrice;
};

class WheelListTest : public WheelTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WheelListTest, DrawsEightDistinctPrizesFromTheBattlesListAndRaisesThePrice) {
    const ListCase& c = GetParam();
    // With -1 the key is not written at all, which is a different start from a stored 0, though
    // both must lead to battle 1.
    if (c.storedBattle >= 0) store().setInt("CurrentLevel", c.storedBattle);
    buildWheel(c.designerPrice);
    // Copied before the first frame, in which the wheel draws, so that a draw which removed
    // entries from the designer's lists would be noticed at the end.
    std::vector<engine::ObjectRef> sources[3] = {wheel->masterObjectList, wheel->masterObjectList2,
                                                 wheel->masterObjectList3};
    step();

    const std::vector<engine::ObjectRef>& source = sources[c.expectedList - 1];
    ASSERT_EQ(wheel->objectList.size(), 8u);
    std::set<engine::GameObject*> drawn;
    for (const engine::ObjectRef& prize : wheel->objectList) {
        EXPECT_NE(std::find(source.begin(), source.end(), prize), source.end())
            << prize->name() << " is not from list " << c.expectedList;
        drawn.insert(prize.tryGet());
    }
    // A prize drawn twice would be held once in the set and make it smaller than 8.
    EXPECT_EQ(drawn.size(), 8u);
    EXPECT_EQ(wheel->currentLevel, c.storedBattle >= 1 ? c.storedBattle : 1);
    EXPECT_EQ(wheel->spinPrice, c.expectedPrice);
    EXPECT_EQ(wheel->priceText->text, std::to_string(c.expectedPrice));
    // 360 degrees / 8 segments.
    EXPECT_EQ(wheel->anglePerItem, 45);
    EXPECT_EQ(wheel->totalItems, 8);
    // The designer's lists stay as they were.
    EXPECT_EQ(wheel->masterObjectList, sources[0]);
    EXPECT_EQ(wheel->masterObjectList2, sources[1]);
    EXPECT_EQ(wheel->masterObjectList3, sources[2]);
}

INSTANTIATE_TEST_SUITE_P(ByBattleNumber, WheelListTest,
                         ::testing::Values(ListCase{-1, 100, 1, 100}, ListCase{0, 100, 1, 100},
                                           ListCase{1, 100, 1, 100}, ListCase{2, 100, 2, 100},
                                           ListCase{3, 100, 2, 100}, ListCase{4, 100, 2, 250},
                                           ListCase{5, 100, 3, 250}, ListCase{4, 45, 2, 112},
                                           ListCase{9, 101, 3, 252}));

TEST_F(WheelTest, AListOfExactlyEightPutsAllEightOnTheWheel) {
    buildWheel(100);
    step();
    std::set<engine::GameObject*> onWheel, listed;
    for (auto& prize : wheel->objectList)
        onWheel.insert(prize.tryGet());
    for (auto& prize : wheel->masterObjectList)
        listed.insert(prize.tryGet());
    // Compared as sets because the order on the wheel is random; with eight entries and no
    // repeats, none can be left out.
    EXPECT_EQ(onWheel, listed);
}

TEST_F(WheelTest, ASourceListShorterThanEightStopsTheFirstFrameWithAWarning) {
    buildWheel(
        100, [](engine::Scene& s, WheelOfFortune& w) { w.masterObjectList = coinList(s, "A", 5); });
    step();
    // The five prizes are taken, but the start ends before the spin button gets its listener, so a
    // wheel with empty segments cannot be spun.
    EXPECT_EQ(wheel->objectList.size(), 5u);
    EXPECT_EQ(spinButton().listenerCount(), 0u);
    EXPECT_TRUE(logContains("WheelOfFortune"));
}

// --- segment labels -----------------------------------------------------------------------------

TEST_F(WheelTest, SegmentsShowTheirPrizesTextsAndTheUpgradeCardsColour) {
    buildWheel(100, [](engine::Scene& s, WheelOfFortune& w) {
        // The list ends up with exactly eight entries, so each of these special prizes is sure to
        // be on the wheel.
        w.masterObjectList = {cardPrize(s, "Good", "#102030").ref(),
                              cardPrize(s, "NoHash", "EBDA83").ref(),
                              cardPrize(s, "Word", "gold").ref(), coinPrize(s, "Coins").ref()};
        // Carries both kinds of card: the coin card supplies the texts, the upgrade card the
        // colour.
        engine::GameObject& both = cardPrize(s, "Both", "#FF0000");
        auto& coins = both.add<meta::CoinFortune>();
        coins.namecard = "coin title";
        coins.descard = "coin text";
        w.masterObjectList.push_back(both.ref());
        // Has no card at all, so its segment keeps the texts and the colour of the scene.
        w.masterObjectList.push_back(s.createTemplate("Plain").ref());
        w.masterObjectList.push_back(coinPrize(s, "Coins2").ref());
        w.masterObjectList.push_back(cardPrize(s, "Good2", "#ABCDEF").ref());
    });
    step();

    for (int k = 0; k < 8; ++k) {
        // The prize's name decides what is expected, as its segment differs from run to run.
        const std::string& name = wheel->objectList[k]->name();
        const std::string n = std::to_string(k);
        const std::string title = wheel->textObjectsList[k]->text;
        const std::string desc = wheel->textObjectsList2[k]->text;
        const engine::Color colour = wheel->imageList[k]->color;
        SCOPED_TRACE(name + " on segment " + n);
        if (name == "Both") {
            EXPECT_EQ(title, "coin title");
            EXPECT_EQ(desc, "coin text");
            EXPECT_EQ(colour, (engine::Color{1, 0, 0, 1}));
        } else if (name == "Plain") {
            EXPECT_EQ(title, "title " + n);
            EXPECT_EQ(desc, "desc " + n);
            EXPECT_EQ(colour, kSceneColour);
        } else {
            EXPECT_EQ(title, name);
            EXPECT_EQ(desc, "+" + name);
            // Two of the four upgrade cards on this path have a "#" and six hex digits and colour
            // their segment; the one without "#" and the one with a word leave it as it was.
            if (name == "Good")
                EXPECT_EQ(colour, engine::Color::fromBytes(0x10, 0x20, 0x30));
            else if (name == "Good2")
                EXPECT_EQ(colour, engine::Color::fromBytes(0xAB, 0xCD, 0xEF));
            else
                EXPECT_EQ(colour, kSceneColour);  // unparseable colour or a coin card
        }
    }
}

// --- affordability
// --------------------------------------------------------------------------------

TEST_F(WheelTest, AWalletShortOfThePriceGreysTheWheelUntilTheCoinsArrive) {
    // One coin below the price.
    giveCoins(99);
    buildWheel(100);
    step();
    EXPECT_FALSE(spinButton().interactable);
    EXPECT_EQ(wheel->priceText->color, kOrange);
    EXPECT_EQ(wheel->titleWheel->color, kLightGrey);

    // This brings the wallet to exactly 100, which is enough. The wheel notices it in its next
    // frame, without a rebuild.
    wallet->AddCoins(1);
    step();
    EXPECT_TRUE(spinButton().interactable);
    EXPECT_EQ(wheel->priceText->color, kWhite);
    EXPECT_EQ(wheel->titleWheel->color, kGold);
}

// --- a spin
// -------------------------------------------------------------------------------------------

TEST_F(WheelTest, ASpinAtExactlyThePriceEmptiesTheWalletAndHandsOutTheSegmentsPrize) {
    giveCoins(100);
    buildWheel(100);
    step();
    ASSERT_TRUE(spinButton().interactable);

    spinButton().click();
    // The price is taken at the click, not when the disc stops, and both buttons are locked for
    // the whole spin.
    EXPECT_EQ(wallet->coinCount, 0);
    EXPECT_EQ(store().getInt("Coins", -1), 0);
    EXPECT_FALSE(spinButton().interactable);
    EXPECT_FALSE(battleButton().interactable);

    runFor(3.9f);  // five turns (3 s), then the final turn (1 s) is still going
    EXPECT_FALSE(battleButton().interactable);
    EXPECT_TRUE(clonesOnCanvas().empty());

    // The spin takes 4 s in all; this brings the time since the click to 4.1 s.
    runFor(0.2f);
    EXPECT_TRUE(battleButton().interactable);
    EXPECT_FALSE(spinButton().interactable);  // the wallet cannot pay another spin
    // The check made in each frame must not unlock the button again now that the spin is over and
    // the wallet is empty.
    step(5);
    EXPECT_FALSE(spinButton().interactable);

    std::optional<std::string> line = chosenCellLine();
    ASSERT_TRUE(line.has_value());
    // Takes the number after the colon and turns it from a count starting at 1 into a list index.
    int index = std::stoi(line->substr(line->find(": ") + 2)) - 1;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 8);
    // The logged cell, the disc's resting angle and the clone must all point to the same segment.
    EXPECT_EQ(WheelOfFortune::segmentIndexForAngle(disc->eulerAngles().z, 45, 8), index);
    EXPECT_EQ(clonesOnCanvas(),
              std::vector<std::string>{wheel->objectList[index]->name() + "(Clone)"});
    // Of the eight drawn prizes, the won one alone is left active.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wheel->objectList[k]->activeSelf(), k == index) << k;
}

TEST_F(WheelTest, AClickTheWalletCanNoLongerPayForSpinsNothing) {
    giveCoins(100);
    buildWheel(100);
    step();
    ASSERT_TRUE(spinButton().interactable);
    wallet->aCoins(50);  // spent elsewhere after the wheel's last frame tick

    spinButton().click();
    EXPECT_EQ(wallet->coinCount, 50);
    // No frame has run since the coins were spent, so the button still looks affordable; the click
    // handler has to compare the wallet with the price itself.
    EXPECT_TRUE(spinButton().interactable);
    EXPECT_TRUE(battleButton().interactable);

    // Longer than the 4 s of a full spin, so a turn or a prize that had been started would show by
    // now.
    runFor(5);
    EXPECT_EQ(disc->rotation(), engine::Quat::identity());
    EXPECT_TRUE(clonesOnCanvas().empty());
    EXPECT_FALSE(chosenCellLine().has_value());
    EXPECT_EQ(wallet->coinCount, 50);
    EXPECT_TRUE(battleButton().interactable);
}

TEST_F(WheelTest, AWheelStoppedAtMinus315HandsOutTheEighthSegment) {
    buildWheel(100);
    step();
    // -315 degrees is reported as 45. That is index 7 and, counted from 1, cell 8. Calling
    // OnSpinComplete directly skips the payment and the turning.
    disc->setRotation(engine::Quat::aroundZ(-315));
    wheel->OnSpinComplete();
    EXPECT_TRUE(logContains("Выбрана ячейка: 8"));
    EXPECT_EQ(clonesOnCanvas(), std::vector<std::string>{wheel->objectList[7]->name() + "(Clone)"});
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(wheel->objectList[k]->activeSelf(), k == 7) << k;
}

struct AngleCase {
    float reportedZ;
    int index;
};

class SegmentIndexTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(SegmentIndexTest, ComesFromTheReportedAngle) {
    // Worked halves: 112.5 gives -2.5, which goes to -2 and wraps to 6; 67.5 gives -1.5, which
    // also goes to -2 and so to 6; 337.5 gives -7.5, which goes to -8 and wraps to 0. Angles
    // outside one turn are accepted: -45 lands on 1 like 315, and 720 on 0.
    EXPECT_EQ(WheelOfFortune::segmentIndexForAngle(GetParam().reportedZ, 45, 8), GetParam().index);
}

// A disc stopped at -(a x 45) degrees reports (360 - a x 45) mod 360 and lands on segment a;
// exact halves between two segments go to the even neighbour of -r / 45.
INSTANTIATE_TEST_SUITE_P(Angles, SegmentIndexTest,
                         ::testing::Values(AngleCase{0, 0}, AngleCase{315, 1}, AngleCase{270, 2},
                                           AngleCase{225, 3}, AngleCase{180, 4}, AngleCase{135, 5},
                                           AngleCase{90, 6}, AngleCase{45, 7},
                                           AngleCase{359.99f, 0}, AngleCase{-45, 1},
                                           AngleCase{720, 0}, AngleCase{22.5f, 0},
                                           AngleCase{112.5f, 6}, AngleCase{67.5f, 6},
                                           AngleCase{337.5f, 0}));

// --- the stand-alone spin button --------------------------------------------------------------

struct SpinButtonCase {
    int price;
    int coins;
    engine::Color colour;
    int coinsAfterClick;
};

class SpinButtonTest : public testing_support::WorldFixture,
                       public ::testing::WithParamInterface<SpinButtonCase> {};

TEST_P(SpinButtonTest, ShowsItsPriceByAffordabilityAndChargesOnlyWhatCanBePaid) {
    const SpinButtonCase& c = GetParam();
    store().setInt("Coins", c.coins);
    meta::SpinButton* spin = nullptr;
    CoinMaster* wallet = nullptr;
    buildScene([&](engine::Scene& s) {
        wallet = &makeWallet(s);
        engine::GameObject& object = s.create("SpinButton");
        spin = &object.add<meta::SpinButton>();
        spin->spinButton = object.add<engine::Button>();
        spin->priceText = makeLabel(s, "Price", &object);
        spin->spinPrice = c.price;
    });
    step();
    EXPECT_EQ(spin->priceText->color, c.colour);
    EXPECT_EQ(spin->priceText->text, std::to_string(c.price));
    // The click reaches the handler even when the price is red, so the refusal to charge is tested
    // here, not just the colour.
    spin->spinButton->click();
    EXPECT_EQ(wallet->coinCount, c.coinsAfterClick);
    // Paying for a spin leaves the earned figure alone.
    EXPECT_EQ(wallet->coinCountLv, 0);
}

// A price of 0 can be paid from an empty wallet, and 100 coins for a price of 100 count as enough
// and leave 0. With 50 coins the price is red and the wallet keeps them.
INSTANTIATE_TEST_SUITE_P(Prices, SpinButtonTest,
                         ::testing::Values(SpinButtonCase{0, 0, kWhite, 0},
                                           SpinButtonCase{100, 50, engine::Color{1, 0, 0, 1}, 50},
                                           SpinButtonCase{100, 100, kWhite, 0},
                                           SpinButtonCase{100, 150, kWhite, 50}));

}  // namespace
