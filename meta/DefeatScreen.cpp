/*
 * Freezes time and posts BattleLost whenever the screen is activated. The first frame reads the
 * stored battle number, reports the loss and connects the menu button. The player leaves through a
 * scene reload, or Resume hides the screen.
 */
#include "meta/DefeatScreen.h"

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "meta/LevelEvents.h"
#include "meta/MetaEvents.h"
#include "progression/ProgressKeys.h"
#include "progression/StoredBattle.h"

namespace meta {

void DefeatScreen::reflect(engine::FieldVisitor& f) {
    f.field("MenuButton", MenuButton);
    f.field("currentLevel", currentLevel);
}

void DefeatScreen::onActivate() {
    world().time().setTimeScale(0);
    world().events().post(BattleLost{});
}

void DefeatScreen::onDeactivate() {
    world().time().setTimeScale(1);
}

void DefeatScreen::onFirstFrame() {
    currentLevel = progression::storedBattle(world());
    reportLevelEvent(world().analytics(), kLevelFailedEvent, currentLevel);
    MenuButton->addListener(engine::bindMethod(*this, &DefeatScreen::GoToMenu));
}

void DefeatScreen::GoToMenu() {
    world().requestReload();
}

void DefeatScreen::Resume() {
    // Deactivating the object leads to onDeactivate, which sets the clock running again.
    object().setActive(false);
}

}  // namespace meta
