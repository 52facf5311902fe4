// A notice that comes during a battle (saving stopped on a full disk, or works again) in the
// game's own scene: shown at once in the banner over the battle, never over the card pick's
// buttons, and gone after its seconds.
#include "engine/ui/UiRect.h"
#include "meta/PlayerNotice.h"
#include "tests/app/GameSceneFixture.h"

namespace {

constexpr const char* kStopped =
    "Progress stopped saving (is the device full?). This run is kept "
    "in memory and saved again once the device takes it.";

class NoticeInBattle : public app_test::GameScene {
  protected:
    /// What the program's store does when saving stops or works again.
    void tell(const std::string& notice) {
        world->config().set(meta::kStoreNoticeKey, notice);
        world->config().erase(meta::kStoreNoticeShownKey);
    }
    /// Every card on show answers a press at its middle.
    void expectCardsPressable() {
        const std::vector<engine::GameObject*> cards = shownCards();
        ASSERT_FALSE(cards.empty());
        for (engine::GameObject* card : cards) {
            const engine::Aabb box = card->require<engine::UiRect>().bounds();
            const engine::Vec2 middle{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
            EXPECT_EQ(world->drawOrder().topButtonAt(middle), card->get<engine::Button>())
                << card->name();
        }
    }
};

TEST_F(NoticeInBattle, ShowsInTheBannerAtOnceLeavesTheCardPickPressableAndGoes) {
    loadMain();
    pressPlay();
    step();
    ASSERT_TRUE(shown("Canvas/StartPick"));
    ASSERT_FALSE(shown("Canvas/NoticeBanner"));

    tell(kStopped);
    step();
    EXPECT_TRUE(shown("Canvas/NoticeBanner"));
    EXPECT_EQ(label("Canvas/NoticeBanner/Text"), kStopped);
    EXPECT_FALSE(shown("Canvas/Notice")) << "the modal panel stays for the menu";
    expectCardsPressable();

    pickCard();
    playFor(6);
    EXPECT_FALSE(shown("Canvas/NoticeBanner")) << "gone after its seconds";

    tell("Progress is saved again.");
    step();
    EXPECT_TRUE(shown("Canvas/NoticeBanner"));
    EXPECT_EQ(label("Canvas/NoticeBanner/Text"), "Progress is saved again.");
    EXPECT_EQ(unexpectedWarnings(), std::vector<std::string>{});
}

}  // namespace
