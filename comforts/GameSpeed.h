#pragma once
// The battle's fast-forward control: each click of `button` cycles the speed 1x, 2x, 3x, 1x...,
// shows it on `label` ("1x") and remembers it in the preferences (comforts::kPrefGameSpeed).
//
// The speed is not a time scale: the game's own time-scale rules (card pick, pause, defeat)
// stay as they are. It tells the front end, through GameSpeedChanged (comforts/ComfortEvents.h),
// how many engine frames of the usual 1/60 s to run per paced step; each engine frame is a whole
// frame, so nothing skips a collision. It posts the remembered speed whenever the control is
// shown and speed 1 whenever it goes away (the menu, a reload), so only battles run fast.
// Headless runs listen to no event and stay at one frame per step.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace comforts {

class GameSpeed : public engine::Component {
    ENGINE_COMPONENT(GameSpeed)
  public:
    /// Cycles the speed (designer).
    engine::Ref<engine::Button> button;
    /// Shows it, "1x" to "3x" (designer; optional).
    engine::Ref<engine::Text> label;

    void reflect(engine::FieldVisitor& f) override;

    void onActivate() override;
    void onDeactivate() override;
    /// Connects Cycle to `button`.
    void onFirstFrame() override;
    /// The next speed: written to the preferences, posted and shown.
    void Cycle();

    /// The remembered speed, kept within 1..kMaxGameSpeed.
    int speed() const;
    /// The same for any behaviour of the battle (engine frames per paced step).
    static int speedIn(engine::World& world);

  private:
    void show(int speed);
};

}  // namespace comforts
