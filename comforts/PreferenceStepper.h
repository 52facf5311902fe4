#pragma once
// A settings row that moves one float preference in steps between two bounds (the sound
// volume): `down` and `up` lower and raise it by `step`, `bar` shows it and `label` shows it
// as a percentage ("80%"). Each change posts `changedEvent` (when set), so the player hears
// the new volume at once.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace comforts {

class PreferenceStepper : public engine::Component {
    ENGINE_COMPONENT(PreferenceStepper)
  public:
    // --- designer values -----------------------------------------------------------------
    std::string key;
    float defaultValue = 0.8f;
    float step = 0.1f;
    float minValue = 0;
    float maxValue = 1;
    engine::Ref<engine::Button> down;
    engine::Ref<engine::Button> up;
    /// Optional: a bar from minValue to maxValue.
    engine::Ref<engine::Slider> bar;
    /// Optional: the value as a whole percentage of maxValue.
    engine::Ref<engine::Text> label;
    std::string changedEvent;

    void reflect(engine::FieldVisitor& f) override;

    void onActivate() override;
    void onFirstFrame() override;
    void StepDown();
    void StepUp();
    /// The stored value, kept within the bounds.
    float value() const;

  private:
    void change(float by);
    void show();
};

}  // namespace comforts
