#pragma once
// A settings row that switches one preference on and off (sound, music, fullscreen, reduced
// flashes): each click of `button` flips the int preference `key` between 1 and 0 and writes
// `onText` or `offText` on `label`, so the state reads in words, not only in a colour.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace comforts {

class PreferenceToggle : public engine::Component {
    ENGINE_COMPONENT(PreferenceToggle)
  public:
    // --- designer values -----------------------------------------------------------------
    std::string key;
    /// The value while the preference was never set (0 or 1).
    int defaultValue = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    std::string onText = "On";
    std::string offText = "Off";

    void reflect(engine::FieldVisitor& f) override;

    /// Shows the current value.
    void onActivate() override;
    /// Connects Toggle to `button`.
    void onFirstFrame() override;
    void Toggle();
    bool isOn() const;

  private:
    void show();
};

}  // namespace comforts
