// The player notice: a message from the program (why the saved progress started afresh) shown
// once per run in the menu's panel, however often the scene reloads; one that comes during
// play (saving stopped or works again) shown at once, in the banner.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/PlayerNotice.h"
#include "tests/meta/MetaParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using meta::PlayerNotice;

// Drives the notice component through a small menu scene and the world's config, which carries the
// message text and the mark that it was shown. A text set before buildMenu is met when the scene
// starts and goes to the panel; one set by tell afterwards is met by a running frame and goes to
// the banner if there is one, else to the panel. The scene builder writes the fixture's pointers,
// so after a reload they name the new scene's objects.
class PlayerNoticeTest : public testing_support::WorldFixture {
  protected:
    PlayerNotice* notice = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
    engine::Button* ok = nullptr;

    /// The menu with its notice panel (hidden, as the designer leaves it), started and one
    /// frame run. Every reload builds it again the same way.
    engine::GameObject* banner = nullptr;
    engine::Text* bannerLabel = nullptr;

    void buildMenu(bool withLabel = true, bool withBanner = false) {
        // The flags are captured by value because the builder runs again at a reload, after
        // buildMenu has returned.
        buildScene([this, withLabel, withBanner](engine::Scene& s) {
            engine::GameObject& menu = s.create("Menu");
            notice = &menu.add<PlayerNotice>();
            panel = &s.create("Notice", &menu);
            panel->setActive(false);
            label = withLabel ? &meta_test::makeLabel(s, "Text", panel, "-") : nullptr;
            ok = &meta_test::makeButton(s, "Ok", panel);
            notice->panel = panel->ref();
            // Without a label the reference stays unset, which is the incomplete set-up the
            // missing-label test needs.
            if (label) notice->label = *label;
            notice->okButton = *ok;
            if (!withBanner) return;
            banner = &s.create("Banner", &menu);
            banner->setActive(false);
            bannerLabel = &meta_test::makeLabel(s, "Text", banner, "-");
            notice->banner = banner->ref();
            notice->bannerLabel = *bannerLabel;
            notice->bannerSeconds = 2;
        });
        step();
    }
    void reload() {
        // The reload is carried out in the frame that follows, so the step must come before the
        // fields are read again.
        world->requestReload();
        step();
    }
};

TEST_F(PlayerNoticeTest, ShowsTheNoticeInItsPanelAndOkHidesIt) {
    world->config().set(meta::kStoreNoticeKey, "Your saved progress could not be read.");
    buildMenu();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "Your saved progress could not be read.");
    ok->click();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PlayerNoticeTest, IsShownOncePerRunAcrossReloads) {
    world->config().set(meta::kStoreNoticeKey, "Progress cannot be saved on this device.");
    buildMenu();
    ASSERT_TRUE(panel->activeSelf());
    reload();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(label->text, "-");
    // A notice that is not shown leaves the OK button without a listener.
    EXPECT_EQ(ok->listenerCount(), 0u);
}

TEST_F(PlayerNoticeTest, WithoutANoticeNothingHappens) {
    for (const bool emptyText : {false, true}) {
        if (emptyText) world->config().set(meta::kStoreNoticeKey, "");
        buildMenu();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(label->text, "-");
        EXPECT_EQ(ok->listenerCount(), 0u);
    }
    EXPECT_TRUE(world->log().captured().empty());
}

/// What the program's store does when saving stops or works again, during play.
void tell(engine::World& world, const std::string& notice) {
    // The two steps belong together: the text replaces the previous one, and dropping the shown
    // key lets it come up although an earlier notice was already shown in this run.
    world.config().set(meta::kStoreNoticeKey, notice);
    world.config().erase(meta::kStoreNoticeShownKey);
}

TEST_F(PlayerNoticeTest, ANoticeDuringPlayShowsInTheBannerOnceForItsSeconds) {
    buildMenu(/*withLabel=*/true, /*withBanner=*/true);
    tell(*world, "Progress stopped saving.");
    step();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(bannerLabel->text, "Progress stopped saving.");
    EXPECT_FALSE(panel->activeSelf());
    // At 60 frames a second 110 frames are about 1.83 s, still inside the banner's 2 s; the ten
    // after them complete the time.
    step(110);
    EXPECT_TRUE(banner->activeSelf());
    step(10);
    EXPECT_FALSE(banner->activeSelf()) << "gone after 2 s";
    step(60);
    EXPECT_FALSE(banner->activeSelf()) << "shown once";
    tell(*world, "Progress is saved again.");
    step();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(bannerLabel->text, "Progress is saved again.");
}

TEST_F(PlayerNoticeTest, ANoticeDuringPlayWithoutABannerShowsInThePanel) {
    buildMenu();
    tell(*world, "Progress stopped saving.");
    step();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "Progress stopped saving.");
    ok->click();
    EXPECT_FALSE(panel->activeSelf());
    tell(*world, "Progress is saved again.");
    step();
    EXPECT_TRUE(panel->activeSelf());
    // The panel has now been shown twice; a listener left over from the first showing would make
    // this 2.
    EXPECT_EQ(ok->listenerCount(), 1u);
}

TEST_F(PlayerNoticeTest, AMissingLabelStopsWithOneWarningOnce) {
    world->config().set(meta::kStoreNoticeKey, "text");
    buildMenu(/*withLabel=*/false);
    reload();
    EXPECT_FALSE(panel->activeSelf());
    // The component starts twice here, once in the build and once in the reload, yet the log holds
    // a single entry.
    ASSERT_EQ(world->log().captured().size(), 1u);
    EXPECT_NE(world->log().captured()[0].text.find("PlayerNotice on Menu"), std::string::npos)
        << world->log().captured()[0].text;
}

}  // namespace
