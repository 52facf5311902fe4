// Every label of every scene file fits its box at its own font size without a word broken, in
// the font the window draws with; so do the texts the game writes into the card, preview and
// wheel labels at run time (upgrade card names and descriptions, tank roles, prize texts).
// The window shrinks a text that would not fit; this check keeps the shipped data from
// needing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRect.h"
#include "meta/CoinFortune.h"
#include "progression/CardPreview.h"
#include "progression/CardUI.h"
#include "progression/CardsUpgrades.h"
#include "tests/app/GameSceneFixture.h"

#if SHIPGUARD_TEST_FRONTEND
#include "app/frontend/UiFont.h"

namespace {

class TextFit : public app_test::GameScene {
  protected:
    void SetUp() override {
        measure = app::openUiFontMeasure();
        if (!measure) GTEST_SKIP() << "the UI font is not installed";
    }
    /// A failure when `text` does not fit the box of the label at `path`.
    void expectFits(const std::string& text, const engine::GameObject& label,
                    const std::string& where) {
        const auto& rect = label.require<engine::UiRect>();
        const auto& style = label.require<engine::Text>();
        const engine::Aabb box = rect.bounds();
        const engine::Vec2 size{box.max.x - box.min.x, box.max.y - box.min.y};
        const engine::TextLayout layout =
            engine::layOutText(text, size, style.fontSize, style.bold, *measure, 1.0f);
        EXPECT_TRUE(layout.fits) << where << ": \"" << text << "\" needs " << layout.lines.size()
                                 << " lines at " << style.fontSize << " in " << size.x << " x "
                                 << size.y;
    }
    void checkTree(const engine::GameObject& o) {
        if (const auto* text = o.get<engine::Text>(); text && o.get<engine::UiRect>())
            if (!text->text.empty()) expectFits(text->text, o, o.path());
        for (const auto& child : o.children())
            checkTree(*child);
    }
    const engine::GameObject& templateChild(const std::string& name, const std::string& child) {
        return *at("@" + name).child(child);
    }

    std::unique_ptr<engine::TextMeasure> measure;
};

TEST_F(TextFit, EveryLabelOfEverySceneFileFitsItsBox) {
    for (const auto& file : app_test::sceneFiles()) {
        SCOPED_TRACE(file.string());
        loadFile(file);
        for (const auto& root : scene().roots())
            checkTree(*root);
        for (const auto& root : scene().templates())
            checkTree(*root);
    }
}

TEST_F(TextFit, TheTextsWrittenAtRunTimeFitTheLabelsTheyGoTo) {
    loadMain();
    const engine::GameObject& title = templateChild("PickCard", "Title");
    const engine::GameObject& description = templateChild("PickCard", "Description");
    const engine::GameObject& roleLine = *at("@PickCard").child("Preview/Line1");
    const engine::GameObject& segment = at("Canvas/Menu/Wheel/Disc/Segment0");
    for (const auto& t : scene().templates()) {
        if (const auto* card = t->get<progression::CardUI>()) {
            expectFits(card->cardName, title, t->name());
            expectFits(card->cardDescription, description, t->name());
        }
        if (const auto* preview = t->get<progression::CardPreview>())
            expectFits(preview->role, roleLine, t->name());
        if (const auto* prize = t->get<progression::CardsUpgrades>()) {
            expectFits(prize->namecard, *segment.child("Title"), t->name());
            expectFits(prize->descard, *segment.child("Desc"), t->name());
        }
        if (const auto* prize = t->get<meta::CoinFortune>()) {
            expectFits(prize->namecard, *segment.child("Title"), t->name());
            expectFits(prize->descard, *segment.child("Desc"), t->name());
        }
    }
}

}  // namespace
#endif
