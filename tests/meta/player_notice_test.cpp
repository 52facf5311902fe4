// The player notice: a message from the program (why the saved progress started afresh) shown
// once per run in the menu's panel, however often the scene reloads.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/PlayerNotice.h"
#include "tests/meta/MetaParts.h"
#include "tests/support/WorldFixture.h"

namespace {

using meta::PlayerNotice;

class PlayerNoticeTest : public testing_support::WorldFixture {
  protected:
    PlayerNotice* notice = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
    engine::Button* ok = nullptr;

    /// The menu with its notice panel (hidden, as the designer leaves it), started and one
    /// frame run. Every reload builds it again the same way.
    void buildMenu(bool withLabel = true) {
        buildScene([this, withLabel](engine::Scene& s) {
            engine::GameObject& menu = s.create("Menu");
            notice = &menu.add<PlayerNotice>();
            panel = &s.create("Notice", &menu);
            panel->setActive(false);
            label = withLabel ? &meta_test::makeLabel(s, "Text", panel, "-") : nullptr;
            ok = &meta_test::makeButton(s, "Ok", panel);
            notice->panel = panel->ref();
            if (label) notice->label = *label;
            notice->okButton = *ok;
        });
        step();
    }
    void reload() {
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

TEST_F(PlayerNoticeTest, AMissingLabelStopsWithOneWarningOnce) {
    world->config().set(meta::kStoreNoticeKey, "text");
    buildMenu(/*withLabel=*/false);
    reload();
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_EQ(world->log().captured().size(), 1u);
    EXPECT_NE(world->log().captured()[0].text.find("PlayerNotice on Menu"), std::string::npos)
        << world->log().captured()[0].text;
}

}  // namespace
