/*
 * Holds the speed in the preferences alone: a click reads it, steps it, stores it and hands it to
 * show(), which posts the event and writes the label.
 */
#include "comforts/GameSpeed.h"

#include <algorithm>

#include "comforts/ComfortEvents.h"
#include "comforts/PreferenceKeys.h"
#include "engine/Bind.h"
#include "engine/World.h"

namespace comforts {

void GameSpeed::reflect(engine::FieldVisitor& f) {
    f.field("button", button);
    f.field("label", label);
}

int GameSpeed::speed() const {
    return speedIn(world());
}

int GameSpeed::speedIn(engine::World& world) {
    return std::clamp(world.preferences().getInt(kPrefGameSpeed, 1), 1, kMaxGameSpeed);
}

void GameSpeed::onActivate() {
    show(speed());
}

void GameSpeed::onDeactivate() {
    // The preference is left alone, so the next onActivate brings the speed back.
    world().events().post(GameSpeedChanged{1});
}

void GameSpeed::onFirstFrame() {
    button->addListener(engine::bindMethod(*this, &GameSpeed::Cycle));
}

void GameSpeed::Cycle() {
    // With a maximum of 3, 1 gives 2, 2 gives 3, and 3 % 3 + 1 wraps to 1.
    const int next = speed() % kMaxGameSpeed + 1;
    world().preferences().setInt(kPrefGameSpeed, next);
    show(next);
}

void GameSpeed::show(int speed) {
    world().events().post(GameSpeedChanged{speed});
    if (engine::Text* text = label.tryGet()) text->text = std::to_string(speed) + "x";
}

}  // namespace comforts
