#pragma once
// A one-time message to the player from outside the game, such as why the saved progress
// started afresh. The program puts the text into World::config() under kStoreNoticeKey before
// the first scene loads; this behaviour shows it once per run in a panel the designer placed
// (starting hidden), and its OK button hides the panel again.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace meta {

/// The text for the player; absent or empty when there is nothing to tell.
inline constexpr const char* kStoreNoticeKey = "storeNotice";
/// Set once the notice has been shown, so a scene reload does not show it again.
inline constexpr const char* kStoreNoticeShownKey = "storeNoticeShown";

class PlayerNotice : public engine::Component {
    ENGINE_COMPONENT(PlayerNotice)
  public:
    /// Designer-set: the panel to show (inactive in the scene). PlayerNotice itself must sit
    /// on an object that is active on the menu, not on the panel.
    engine::ObjectRef panel;
    /// Designer-set: the label inside the panel that receives the text.
    engine::Ref<engine::Text> label;
    /// Designer-set: hides the panel.
    engine::Ref<engine::Button> okButton;

    void reflect(engine::FieldVisitor& f) override;

    /// With a notice not yet shown in this run: writes it into `label`, shows `panel`,
    /// connects Hide to `okButton` and remembers that it was shown. Otherwise nothing.
    void onFirstFrame() override;

    /// Hides `panel`.
    void Hide();
};

}  // namespace meta
