/*
 * Shows what a card would bring before it is clicked. On activation it makes the same choice as
 * the card's CardManager, by looking for the tank's clone, and builds either a description of the
 * new tank or a before-and-after list of the changed figures. It reads the index that CardManager
 * wrote to `randomsaver`, so that component's activation has to come first. The settings are only
 * read, and show() puts the lines into the labels.
 */
#include "progression/CardPreview.h"

#include <charconv>

#include "battle/TurretFireCycle.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "progression/CardManager.h"
#include "progression/CardUI.h"
#include "progression/GameSettings.h"

namespace progression {

namespace {

using Tone = CardPreview::Line::Tone;

constexpr const char* kBetter = "\u25B2 ";  // ▲
constexpr const char* kWorse = "\u25BC ";   // ▼
constexpr const char* kArrow = " \u2192 ";  // →

/// One statistic as the preview names it; `higherIsBetter` false for the cooldown.
struct Figure {
    const char* name;
    const char* unit;
    bool higherIsBetter;
    // One of the two member pointers is set in each row; `real` is tested first, and `whole` is
    // followed when it is null.
    float TankStats::*real = nullptr;
    int TankStats::*whole = nullptr;

    float of(const TankStats& s) const { return real ? s.*real : static_cast<float>(s.*whole); }
    std::string text(const TankStats& s) const {
        return (real ? engine::formatShort(s.*real) : engine::formatInt(s.*whole)) + unit;
    }
};

// The order of the rows is the order in which changed figures appear on the card.
const Figure kFigures[] = {
    {"Damage", "", true, nullptr, &TankStats::damage},
    {"Fire rate", "/s", true, &TankStats::firerate},
    {"Shot speed", "", true, &TankStats::bulletSpeed},
    // A no-break space: a number and its unit never part at a line break.
    {"Cooldown", "\u00A0s", false, &TankStats::cooldown},
    {"Magazine", "", true, nullptr, &TankStats::magazine},
};

int drawnIndex(const std::string& randomsaver) {
    int index = 0;
    // Text that does not start with a number leaves the index at 0 instead of throwing as
    // SendUpdate() does.
    std::from_chars(randomsaver.data(), randomsaver.data() + randomsaver.size(), index);
    return index;
}

}  // namespace

void CardPreview::reflect(engine::FieldVisitor& f) {
    f.field("card", card);
    f.field("role", role);
    f.field("lines", lines);
    f.field("plainColor", plainColor);
    f.field("gainColor", gainColor);
    f.field("costColor", costColor);
}

std::vector<CardPreview::Line> CardPreview::newTankLines(const std::string& role,
                                                         const TankStats& s, float range) {
    return {
        {role, Tone::Plain},
        {"Damage " + engine::formatInt(s.damage) + " \u00B7 range " + engine::formatShort(range),
         Tone::Plain},
        {engine::formatShort(s.firerate) + " shots/s", Tone::Plain},
        {"Magazine " + engine::formatInt(s.magazine) + ", then " + engine::formatShort(s.cooldown) +
             "\u00A0s cooldown",
         Tone::Plain},
    };
}

std::vector<CardPreview::Line> CardPreview::upgradeLines(const TankStats& before,
                                                         const TankStats& after) {
    std::vector<Line> shown;
    for (const Figure& figure : kFigures) {
        const float was = figure.of(before), now = figure.of(after);
        // Compares the formatted texts, not the values, so a change too small to show never
        // appears as two equal figures.
        if (figure.text(before) == figure.text(after)) continue;
        // A cooldown going from 3 to 2 makes `now > was` false, which equals its `higherIsBetter`,
        // so it counts as a gain; damage going from 3 to 2 counts as a cost.
        const bool better = (now > was) == figure.higherIsBetter;
        // The figures on a line of their own: a long name never pushes them apart.
        shown.push_back({std::string(better ? kBetter : kWorse) + figure.name + "\n" +
                             figure.text(before) + kArrow + figure.text(after),
                         better ? Tone::Gain : Tone::Cost});
    }
    // Keeps the card from standing empty when no figure differs as displayed.
    if (shown.empty()) shown.push_back({"No change at these values", Tone::Plain});
    return shown;
}

void CardPreview::onActivate() {
    const CardManager& offer = card.get();
    const GameSettings& settings = offer.ManagerSettings.get().require<GameSettings>();
    for (TankKind kind : kTankKinds) {
        if (!offer.standsFor(kind)) continue;
        const TankStats now = settings.stats(kind);
        if (scene().find(GameSettings::cloneName(kind)) != nullptr) {
            // Takes the card's own draw, since the shared SetRandomObject may already hold that of
            // a card activated later.
            const CardUI& drawn = settings.upgradeCard(kind, drawnIndex(offer.randomsaver));
            // The upgraded figures are worked out from the local copy `now`, so the preview
            // applies nothing to the tank.
            show(upgradeLines(now, now.upgraded(drawn)));
        } else {
            show(newTankLines(role, now, settings.tankTurret(kind).targetingRange));
        }
    }
}

void CardPreview::show(const std::vector<Line>& shown) {
    // Runs over the labels, not the lines: spare labels are blanked, which removes text from an
    // earlier offer, and lines beyond the last label are dropped. With three labels, the fourth
    // line of a new tank would not show.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        engine::Text& label = lines[i].get();
        const bool used = i < shown.size();
        label.text = used ? shown[i].text : "";
        const Tone tone = used ? shown[i].tone : Tone::Plain;
        label.color = tone == Tone::Gain ? gainColor : tone == Tone::Cost ? costColor : plainColor;
    }
}

}  // namespace progression
