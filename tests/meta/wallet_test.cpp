// The coin wallet, the coin flight and the coin prize.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "battle/RewardSink.h"
#include "battle/enemyHealth.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "meta/Coin.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "progression/ExperienceManager.h"
#include "tests/meta/MetaParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using meta::CoinMaster;
using meta_test::makeButton;
using meta_test::makeLabel;
using meta_test::makeWallet;

// Checks how coins get into and out of the wallet and where the count shows up: in the wallet's
// fields, in its labels and in the store under "Coins". Coins come from key presses, direct calls,
// a prize card and killed enemies. The wallet reads the store while the scene is built, so a
// starting count is stored before the build. Spendable coins and the earned figure are separate: a
// gain raises both, a spend lowers the first alone, and a reload keeps the first and restarts the
// second.
class WalletTest : public testing_support::WorldFixture {
  protected:
    CoinMaster* wallet = nullptr;

    void buildWallet() {
        buildScene([this](engine::Scene& s) { wallet = &makeWallet(s); });
    }
    // The default of -1 tells a missing key apart from a stored count of 0.
    int storedCoins() { return store().getInt("Coins", -1); }
};

TEST_F(WalletTest, FirstRunStartsAtZeroAndShowsIt) {
    buildWallet();
    EXPECT_EQ(wallet->coinCount, 0);
    EXPECT_EQ(wallet->coinText->text, "0");
    EXPECT_EQ(CoinMaster::instance.tryGet(), wallet);
    // Showing the zero does not write it; the key appears with the first change of the count.
    EXPECT_FALSE(store().hasKey("Coins"));
}

TEST_F(WalletTest, SpaceBarPaysOncePerPress) {
    buildWallet();
    step();
    for (int press = 0; press < 3; ++press) {
        world->input().pressKey(engine::Key::Space);
        step();
    }
    // Three presses at 100 coins each.
    EXPECT_EQ(wallet->coinCount, 300);
    EXPECT_EQ(wallet->earned->text, "300");
    EXPECT_EQ(wallet->earned2->text, "300");
    EXPECT_EQ(storedCoins(), 300);
}

TEST_F(WalletTest, HeldSpaceBarPaysOnlyForTheKeyGoingDown) {
    buildWallet();
    step();
    // The feeder reports a held key once, when it went down; auto-repeat is not a press.
    world->input().pressKey(engine::Key::Space);
    // The key is reported once and 30 frames pass without a release; paying per frame would give
    // far more than 100.
    step(30);
    EXPECT_EQ(wallet->coinCount, 100);
    EXPECT_EQ(wallet->coinCountLv, 100);
}

TEST_F(WalletTest, SpendingLowersAndStoresTheCountButNotTheEarnedFigure) {
    store().setInt("Coins", 300);
    buildWallet();
    step();
    wallet->aCoins(250);
    EXPECT_EQ(wallet->coinCount, 50);
    EXPECT_EQ(wallet->coinText->text, "50");
    EXPECT_EQ(storedCoins(), 50);
    // The 300 coins were loaded, not earned in this scene, and the spend of 250 does not push the
    // earned figure below zero.
    EXPECT_EQ(wallet->coinCountLv, 0);
    EXPECT_EQ(wallet->earned->text, "-");
    EXPECT_EQ(wallet->earned2->text, "-");
}

struct SaturationCase {
    int stored;
    // A negative value is negated before it is spent, so INT_MIN cannot be used here: its negation
    // does not fit an int.
    int gained;  // paid in when positive, spent when negative
    int expected;
};

class WalletLimitsTest : public WalletTest, public ::testing::WithParamInterface<SaturationCase> {};

// The sum has to be limited before it is stored, so the field and the store are both compared with
// the limit.
TEST_P(WalletLimitsTest, StopsAtTheIntLimitsInsteadOfWrapping) {
    const SaturationCase& c = GetParam();
    store().setInt("Coins", c.stored);
    buildWallet();
    step();
    if (c.gained >= 0)
        wallet->AddCoins(c.gained);
    else
        wallet->aCoins(-c.gained);
    EXPECT_EQ(wallet->coinCount, c.expected);
    EXPECT_EQ(storedCoins(), c.expected);
}

// The first case starts 2 below INT_MAX and gains 10, so 8 coins are cut off; the third starts 3
// above INT_MIN and spends 10, so 7 are. The last is an ordinary spend, 100 - 30 = 70, that no
// limit touches.
INSTANTIATE_TEST_SUITE_P(Counts, WalletLimitsTest,
                         ::testing::Values(SaturationCase{2147483645, 10, INT_MAX},
                                           SaturationCase{INT_MAX, INT_MAX, INT_MAX},
                                           SaturationCase{INT_MIN + 3, -10, INT_MIN},
                                           SaturationCase{100, -30, 70}));

TEST_F(WalletTest, NoWriteOfTheCountAsksForAFlush) {
    buildWallet();
    step();
    wallet->AddCoins(5);
    wallet->aCoins(2);
    // 5 gained less 2 spent can be read back from the store although no flush was requested.
    EXPECT_EQ(storedCoins(), 3);
    EXPECT_EQ(store().flushCount(), 0);
}

TEST_F(WalletTest, TheFirstOfTwoWalletsStaysTheInstance) {
    store().setInt("Coins", 42);
    CoinMaster* second = nullptr;
    buildScene([&](engine::Scene& s) {
        wallet = &makeWallet(s, "First");
        second = &makeWallet(s, "Second");
    });
    EXPECT_EQ(CoinMaster::instance.tryGet(), wallet);
    // Kills pay the registered wallet only.
    EXPECT_EQ(battle::RewardSink::coins.tryGet(), wallet);
    // The second wallet still loads and shows the stored count; it merely does not become the
    // instance.
    EXPECT_EQ(second->coinCount, 42);
    EXPECT_EQ(second->coinText->text, "42");
}

TEST_F(WalletTest, TheReloadedWalletTakesOverTheInstanceAndTheStoredCount) {
    buildWallet();
    step();
    wallet->AddCoins(5);
    // A Ref is kept instead of a plain pointer because the reload destroys this wallet, and a Ref
    // can still be asked whether its object exists.
    engine::Ref<CoinMaster> before = CoinMaster::instance;
    world->requestReload();
    step();
    EXPECT_FALSE(before.valid());
    ASSERT_TRUE(CoinMaster::instance.valid());
    EXPECT_NE(CoinMaster::instance.tryGet(), before.tryGet());
    EXPECT_EQ(CoinMaster::instance->coinCount, 5);
    EXPECT_EQ(CoinMaster::instance->coinText->text, "5");
    step();
    // The 5 coins came from the store, so they count as owned but not as earned since the reload.
    EXPECT_EQ(CoinMaster::instance->coinCountLv, 0);
}

// --- the coin prize ---------------------------------------------------------------------------

TEST_F(WalletTest, CoinPrizePaysIntoTheEarnedFigureAndRemovesTheCard) {
    meta::CoinFortune* prize = nullptr;
    engine::Button* ok = nullptr;
    buildScene([&](engine::Scene& s) {
        wallet = &makeWallet(s);
        engine::GameObject& card = s.create("Prize");
        prize = &card.add<meta::CoinFortune>();
        ok = &makeButton(s, "Ok", &card);
        prize->okButton = *ok;
        prize->rewardText = makeLabel(s, "Reward", &card);
    });
    // The prize writes its amount into the label in this frame.
    step();
    EXPECT_EQ(prize->rewardText->text, "100");
    ok->click();
    // The click pays at once, so the count is checked before the next frame, in which the card is
    // removed.
    EXPECT_EQ(wallet->coinCount, 100);
    EXPECT_EQ(wallet->earned->text, "100");
    EXPECT_EQ(storedCoins(), 100);
    step();
    EXPECT_EQ(scene().find("Prize"), nullptr);
}

// --- kills and flying coins ---------------------------------------------------------------------

/// A menu-less battle corner: wallet, experience bar, camera, the counter's "Canvas/Target",
/// the coin template and two enemies of 5 coins each that die at the first hit.
class KillRewardTest : public WalletTest {
  protected:
    battle::enemyHealth* enemies[2] = {nullptr, nullptr};
    engine::GameObject* target = nullptr;

    void SetUp() override {
        // Starting at 7 keeps the total and the earned figure apart: after two kills they are 17
        // and 10.
        store().setInt("Coins", 7);
        buildScene([this](engine::Scene& s) {
            wallet = &makeWallet(s);
            s.create("MainCamera").add<engine::Camera>();

            engine::GameObject& canvas = s.create("Canvas");
            canvas.add<engine::Canvas>();
            target = &s.create("Target", &canvas);
            target->add<engine::UiRect>();
            // 540 is half the screen's width, so the aimed x is 0 in the world; 1800 lies 840
            // above the middle.
            target->setLocalPosition({540, 1800, 0});

            engine::GameObject& bar = s.create("ExpBar");
            auto& experience = bar.add<progression::ExperienceManager>();
            experience.expSlider = bar.add<engine::Slider>();

            engine::GameObject& coin = s.createTemplate("Coin");
            coin.add<meta::Coin>();
            engine::GameObject& boom = s.createTemplate("Boom");
            (void)boom;

            for (int i = 0; i < 2; ++i) {
                engine::GameObject& enemy = s.create("Enemy" + std::to_string(i));
                enemy.tag = "Enemy";
                // The enemies stand at x = -2 and x = 2.
                enemy.setLocalPosition({-2.0f + 4.0f * static_cast<float>(i), 0, 0});
                auto& health = enemy.add<battle::enemyHealth>();
                health.spriteRenderer = enemy.add<engine::Sprite>();
                health.healthSlider = enemy.add<engine::Slider>();
                health.vfx = s.findTemplate("Boom")->ref();
                health.coinPrefab = coin.ref();
                health.coinsDropped = 5;
                // One point of damage kills, and with speed 0 the enemy dies where it was placed,
                // which fixes the spot where its coin appears.
                health.hitPoints = 1;
                health.speed = 0;
                enemies[i] = &health;
            }
        });
        step();
    }

    int flyingCoins() {
        int n = 0;
        for (auto& root : scene().roots())
            if (root->name() == "Coin(Clone)" && !root->destroyRequested()) ++n;
        return n;
    }
};

TEST_F(KillRewardTest, TwoKillsPayTenCoinsAndTheirCoinsFlyToTheCounterAndVanish) {
    enemies[0]->TakeDamage(1);
    step(12);  // 0.2 s later the second enemy dies
    enemies[1]->TakeDamage(1);

    // The coins are paid by the kill itself, before any of them has flown: 7 + 5 + 5 = 17.
    EXPECT_EQ(wallet->coinCount, 17);
    EXPECT_EQ(wallet->coinText->text, "17");
    EXPECT_EQ(wallet->earned->text, "10");
    EXPECT_EQ(wallet->earned2->text, "10");
    EXPECT_EQ(storedCoins(), 17);

    step();
    ASSERT_EQ(flyingCoins(), 2);
    // The screen is 1080 x 1920 (one pixel per reference pixel); the camera at the origin
    // shows 2 x 8.9 world units vertically.
    for (auto& root : scene().roots()) {
        if (root->name() != "Coin(Clone)") continue;
        engine::Vec3 aim = root->require<meta::Coin>().targetPosition;
        EXPECT_NEAR(aim.x, 0.0f, 1e-4);
        // 840 pixels x 17.8 world units / 1920 pixels = 7.7875.
        EXPECT_NEAR(aim.y, (1800.0f - 960.0f) * 2 * 8.9f / 1920.0f, 1e-4);
        EXPECT_NEAR(aim.z, 0.0f, 1e-6);
    }

    step(23);  // 0.6 s after the first kill: both still fly
    EXPECT_EQ(flyingCoins(), 2);
    step(12);  // 0.8 s after the first kill, 0.6 s after the second
    EXPECT_EQ(flyingCoins(), 1);
    step(12);  // 0.8 s after the second
    EXPECT_EQ(flyingCoins(), 0);
}

TEST_F(KillRewardTest, ACoinHaltsWhileTimeStandsStill) {
    enemies[0]->TakeDamage(1);
    step();
    world->time().setTimeScale(0);
    // 120 frames are 2 s, well past the usual flight of less than 0.8 s.
    step(120);
    EXPECT_EQ(flyingCoins(), 1);
    world->time().setTimeScale(1);
    step(60);
    EXPECT_EQ(flyingCoins(), 0);
}

TEST_F(KillRewardTest, WithoutTheCounterTargetACoinStaysWhereItAppeared) {
    // An inactive target is not found, so the coin has nowhere to fly to; the payment does not
    // depend on it, 7 + 5 = 12.
    target->setActive(false);
    enemies[0]->TakeDamage(1);
    step(60);
    ASSERT_EQ(flyingCoins(), 1);
    EXPECT_EQ(scene().find("Coin(Clone)")->position(), (engine::Vec3{-2, 0, 0}));
    EXPECT_TRUE(logContains("Canvas/Target"));
    EXPECT_EQ(wallet->coinCount, 12);
}

}  // namespace
