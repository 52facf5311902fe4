// The built-in player's battle notes count what the game reports: kills (a rocket crashing
// into the ship is none) and coins, only between the start of a battle and its result.
#include <gtest/gtest.h>

#include <optional>

#include "app/core/BattleWatch.h"
#include "battle/BattleEvents.h"
#include "meta/MetaEvents.h"
#include "tests/app/GameSceneFixture.h"

namespace {

class BattleWatchTest : public app_test::GameScene {
  protected:
    void openBattle() {
        loadMain();
        pressPlay();
        pickCard();
        ASSERT_TRUE(app::BattleWatch::battleShown(scene()));
    }
    void report(int kills, int crashes, int coins) {
        for (int i = 0; i < kills; ++i)
            world->events().post(battle::EnemyKilled{false});
        for (int i = 0; i < crashes; ++i)
            world->events().post(battle::RocketCrashed{1});
        world->events().post(meta::CoinsGained{coins});
    }
    app::BattleWatch watch;
};

TEST_F(BattleWatchTest, CountsTheReportedKillsAndCoinsOfItsBattleOnly) {
    openBattle();
    report(4, 0, 30);  // before the notes begin
    watch.begin(*world);
    report(2, 3, 12);
    world->events().post(battle::EnemyKilled{true});  // a rocket shot down
    EXPECT_FALSE(watch.finish(*world));               // no end yet

    at("Canvas/Defeat").setActive(true);
    step();
    const std::optional<app::BattleResult> result = watch.finish(*world);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->won);
    EXPECT_EQ(result->kills, 3);
    EXPECT_EQ(result->coins, 12);

    report(5, 0, 50);  // after the result: nobody is taking notes
    watch.begin(*world);
    world->events().post(meta::BattleLost{});
    const std::optional<app::BattleResult> next = watch.finish(*world);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kills, 0);
}

}  // namespace
