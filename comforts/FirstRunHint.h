#pragma once
// A hint shown once on a fresh install: the first time `watch` is shown (and, when
// `readyButton` is set, that button can be pressed), `hint` appears and the preference `key`
// is set, so no later run or battle shows it again. It goes away with `watch` (or when the
// button can no longer be pressed). The behaviour sits on an object that stays active; the
// hint object starts hidden.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace comforts {

class FirstRunHint : public engine::Component {
    ENGINE_COMPONENT(FirstRunHint)
  public:
    // --- designer values -----------------------------------------------------------------
    /// The preference that remembers the hint was seen ("hint.cardPick", "hint.wheel").
    std::string key;
    /// The screen the hint belongs to (the card pick, the menu).
    engine::ObjectRef watch;
    /// Optional: the hint waits until this button is interactable (the wheel's spin).
    engine::Ref<engine::Button> readyButton;
    engine::ObjectRef hint;

    void reflect(engine::FieldVisitor& f) override;
    void onFrame() override;

  private:
    bool wanted() const;
    bool shown_ = false;  // this scene showed it; the preference keeps it for later scenes
};

}  // namespace comforts
