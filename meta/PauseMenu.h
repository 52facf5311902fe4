#pragma once
// The pause screen (inactive until PauseControl activates it): time stands still while it is
// shown; it offers resume, back to the menu, and the privacy policy.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace meta {

class PauseMenu : public engine::Component {
    ENGINE_COMPONENT(PauseMenu)
  public:
    engine::Ref<engine::Button> ResumeButton;
    engine::Ref<engine::Button> MenuButton;
    /// The privacy-policy link.
    engine::Ref<engine::Button> lp;

    void reflect(engine::FieldVisitor& f) override;

    /// Time scale 0 while shown, 1 once hidden (a scene reload counts as hiding it).
    void onActivate() override;
    void onDeactivate() override;
    /// Connects GoToMenu, Resume and Linkp to their buttons, in that order.
    void onFirstFrame() override;

    /// Reloads the scene.
    void GoToMenu();
    /// Hides the pause screen's own object.
    void Resume();
    /// Opens the configured "privacyPolicyUrl" in the system browser. Anything but an https
    /// address is refused with a warning.
    void Linkp();
};

/// Whether `url` may be opened: an https address with a host and no spaces or control
/// characters.
bool isSecureWebAddress(const std::string& url);

}  // namespace meta
