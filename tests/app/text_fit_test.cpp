// Every label of every scene file fits its box at its own font size without a word broken, in
// the font the window draws with; so do the texts the game writes into the card, preview and
// wheel labels at run time (upgrade card names and descriptions, tank roles, prize texts).
// The window shrinks a text that would not fit; this check keeps the shipped data from
// needing it. The smallest window still draws the smallest label large enough to read.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/TurretFireCycle.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRect.h"
#include "meta/CoinFortune.h"
#include "progression/CardManager.h"
#include "progression/CardPreview.h"
#include "progression/CardUI.h"
#include "progression/CardsUpgrades.h"
#include "progression/GameSettings.h"
#include "progression/ProgressKeys.h"
#include "tests/app/GameSceneFixture.h"

#if SHIPGUARD_TEST_FRONTEND
#include "app/frontend/UiFont.h"
#include "app/frontend/Viewport.h"
#include "engine/ui/Canvas.h"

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

/// The smallest font size among the labels a screen canvas draws in a tree, with the label's
/// path (a world canvas' labels are sized in world units and follow the camera instead).
void smallestLabel(const engine::GameObject& o, bool onScreen, float& size, std::string& where) {
    if (const auto* canvas = o.get<engine::Canvas>()) onScreen = !canvas->worldSpace;
    if (const auto* text = o.get<engine::Text>(); onScreen && text && o.get<engine::UiRect>())
        if (text->fontSize < size) {
            size = text->fontSize;
            where = o.path();
        }
    for (const auto& child : o.children())
        smallestLabel(*child, onScreen, size, where);
}

TEST_F(TextFit, TheSmallestWindowKeepsTheSmallestLabelReadable) {
    // However the player drags it, the window keeps the minimum size; the game draws into
    // the largest 9:16 part of it.
    app::Viewport viewport;
    viewport.fit(app::Viewport::kMinimumWidth, app::Viewport::kMinimumHeight);
    const float scale = float(viewport.height()) / engine::Canvas::kReferenceHeight;
    for (const auto& file : app_test::sceneFiles()) {
        SCOPED_TRACE(file.string());
        loadFile(file);
        float smallest = std::numeric_limits<float>::infinity();
        std::string where;
        for (const auto& root : scene().roots())
            smallestLabel(*root, false, smallest, where);
        constexpr float kReadablePixels = 11;
        EXPECT_GE(smallest * scale, kReadablePixels) << where << " at " << smallest;
    }
}

const std::vector<engine::ObjectRef>& upgradeCardsOf(const progression::GameSettings& roster,
                                                     progression::TankKind kind) {
    switch (kind) {
        case progression::TankKind::Shooter:
            return roster.cardsShooterUpgrades;
        case progression::TankKind::Laser:
            return roster.cardsLazerUpgrades;
        case progression::TankKind::Gun:
            return roster.cardsGunUpgrades;
        case progression::TankKind::Splinter:
            return roster.cardsSplinterUpgrades;
    }
    throw std::logic_error("no such kind");
}

TEST_F(TextFit, EveryPreviewLineFitsItsLineForEveryKindAndUpgradeCard) {
    loadMain();
    step();
    const auto& settings = at("PickManager").require<progression::GameSettings>();
    const engine::GameObject& preview = *at("@PickCard").child("Preview");
    auto expectLinesFit = [&](const std::vector<progression::CardPreview::Line>& lines,
                              const std::string& where) {
        ASSERT_LE(lines.size(), preview.children().size()) << where;
        for (std::size_t i = 0; i < lines.size(); ++i)
            expectFits(lines[i].text, *preview.children()[i], where);
    };
    for (const auto& t : scene().templates()) {
        const auto* offer = t->get<progression::CardManager>();
        const auto* shown = t->get<progression::CardPreview>();
        if (!offer || !shown) continue;
        for (progression::TankKind kind : progression::kTankKinds) {
            if (!offer->standsFor(kind)) continue;
            const progression::TankStats base = settings.stats(kind);
            expectLinesFit(progression::CardPreview::newTankLines(
                               shown->role, base, settings.tankTurret(kind).targetingRange),
                           t->name() + " new tank");
            for (int i = 0; i < int(upgradeCardsOf(settings, kind).size()); ++i) {
                const progression::CardUI& card = settings.upgradeCard(kind, i);
                // At the start, and where the same card has been taken five times over.
                progression::TankStats later = base;
                for (int taken = 0; taken < 5; ++taken)
                    later = later.upgraded(card);
                for (const progression::TankStats& before : {base, later})
                    expectLinesFit(
                        progression::CardPreview::upgradeLines(before, before.upgraded(card)),
                        t->name() + " " + card.cardName);
            }
        }
    }
}

}  // namespace
#endif
