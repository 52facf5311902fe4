#include "meta/DefeatScreen.h"

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "meta/LevelEvents.h"
#include "progression/ProgressKeys.h"

namespace meta {

void DefeatScreen::reflect(engine::FieldVisitor& f) {
    f.field("MenuButton", MenuButton);
    f.field("currentLevel", currentLevel);
}

void DefeatScreen::onActivate() {
    world().time().setTimeScale(0);
    world().events().post("defeat");
}

void DefeatScreen::onDeactivate() {
    world().time().setTimeScale(1);
}

void DefeatScreen::onFirstFrame() {
    currentLevel =
        world().settings().getInt(progression::kCurrentLevelKey, progression::kCurrentLevelDefault);
    reportLevelEvent(world().analytics(), kLevelFailedEvent, currentLevel);
    MenuButton->addListener(engine::bindMethod(*this, &DefeatScreen::GoToMenu));
}

void DefeatScreen::GoToMenu() {
    world().requestReload();
}

void DefeatScreen::Resume() {
    object().setActive(false);
}

}  // namespace meta
