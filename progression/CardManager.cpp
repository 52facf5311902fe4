/*
 * Turns the card's kind flags into texts and click listeners each time the card is activated, and
 * drops the listeners when it is hidden. Whether a tank's clone is found in the scene decides
 * between an upgrade and a new tank. An upgrade's draw is kept in `randomsaver`, because the
 * settings object is shared with the other cards, and goes back there on the click.
 */
#include "progression/CardManager.h"

#include <charconv>
#include <string>

#include "engine/Bind.h"
#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progression/GameSettings.h"
#include "progression/KindFlags.h"

namespace progression {

namespace {

struct Offer {
    /// Title of a new-tank offer.
    const char* title;
    /// Upgrade indices are drawn in [0, bound): the Laser has fewer upgrade cards.
    int upgradeBound;
};

const Offer& offerFor(TankKind kind) {
    static const Offer offers[] = {
        {"Shooter", 17},
        {"Laser", 15},
        {"Gun", 17},
        {"Splinter", 17},
    };
    // Indexed by the enum's value, so the rows must stay in the order of TankKind.
    return offers[static_cast<int>(kind)];
}

}  // namespace

void CardManager::reflect(engine::FieldVisitor& f) {
    f.field("ManagerSettings", ManagerSettings);
    f.field("cardName", cardName);
    f.field("cardDescription", cardDescription);
    f.field("Shooter", Shooter);
    f.field("Laser", Laser);
    f.field("Gun", Gun);
    f.field("Splinter", Splinter);
    f.field("randomsaver", randomsaver);
    f.field("button", button);
}

bool CardManager::standsFor(TankKind kind) const {
    return flagForKind(kind, Shooter, Laser, Gun, Splinter);
}

void CardManager::onActivate() {
    for (TankKind kind : kTankKinds) {
        if (!standsFor(kind)) continue;
        GameSettings& settings = ManagerSettings.get().require<GameSettings>();
        if (scene().find(GameSettings::cloneName(kind)) != nullptr)
            offerUpgrade(settings, kind);
        else
            offerNewTank(settings, kind);
    }
}

void CardManager::offerUpgrade(GameSettings& settings, TankKind kind) {
    const int draw = world().random().range(0, offerFor(kind).upgradeBound);
    // Set before lookUpCard(), which is given only the kind; the two texts are read from the
    // settings after that call.
    settings.SetRandomObject = draw;
    randomsaver = std::to_string(draw);
    settings.lookUpCard(kind);
    world().log().info(randomsaver);
    cardName->text = settings.cardName;
    cardDescription->text = settings.cardDescription;

    engine::Button& b = button.get();
    b.removeAllListeners();
    // Added ahead of the upgrade listener so that the card's own index is back in place first.
    b.addListener(engine::bindMethod(*this, &CardManager::SendUpdate));
    b.addListener([g = engine::Ref<GameSettings>(settings), kind] { g->upgrade(kind); });
}

void CardManager::offerNewTank(GameSettings& settings, TankKind kind) {
    cardName->text = offerFor(kind).title;
    cardDescription->text = "new tower";
    // Adds without clearing, relying on onDeactivate() to have removed the listeners of the
    // previous showing.
    button->addListener([g = engine::Ref<GameSettings>(settings), kind] { g->deploy(kind); });
}

void CardManager::onDeactivate() {
    button->removeAllListeners();
}

void CardManager::SendUpdate() {
    int draw = 0;
    const char* first = randomsaver.data();
    const char* last = first + randomsaver.size();
    const auto [end, error] = std::from_chars(first, last, draw);
    // The whole string must be a number that fits an int: an empty one, "12x" or an overflowing
    // one throws before the shared index is touched.
    if (error != std::errc() || end != last)
        throw engine::EngineError("randomsaver \"" + randomsaver + "\" is not a decimal integer");
    ManagerSettings.get().require<GameSettings>().SetRandomObject = draw;
}

}  // namespace progression
