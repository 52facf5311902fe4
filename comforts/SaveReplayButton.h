#pragma once
// "Save replay" on the pause and end screens: a press asks the program for a copy of the run
// so far (ReplaySaveAsked), shows "Replay saved" and takes no second press on this screen. The
// game keeps no file itself; a run with no program listening (headless) saves nothing.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace comforts {

class SaveReplayButton : public engine::Component {
    ENGINE_COMPONENT(SaveReplayButton)
  public:
    /// The button that asks (designer).
    engine::Ref<engine::Button> button;
    /// Its label, "Save replay", then "Replay saved" (designer; optional).
    engine::Ref<engine::Text> label;
    /// The label's texts (designer).
    std::string askText = "Save replay";
    std::string savedText = "Replay saved";

    void reflect(engine::FieldVisitor& f) override;
    /// Shows the button ready again each time its screen comes up.
    void onActivate() override;
    /// Connects Save to `button`.
    void onFirstFrame() override;
    void Save();
};

}  // namespace comforts
