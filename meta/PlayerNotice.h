#pragma once
// A one-time message to the player from outside the game, such as why the saved progress
// started afresh or that saving stopped. The program puts the text into World::config() under
// kStoreNoticeKey (before the first scene loads, or at any moment of the run, clearing
// kStoreNoticeShownKey); this behaviour shows each text once. One waiting when the scene
// starts goes into a panel the designer placed (starting hidden), whose OK button hides it
// again. One that comes during play goes into a banner with no button, hidden after a few
// seconds, so the battle or card pick under it goes on.
#include <string>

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
    /// on an object that is active on the menu and in battle, not on the panel or the banner.
    engine::ObjectRef panel;
    /// Designer-set: the label inside the panel that receives the text.
    engine::Ref<engine::Text> label;
    /// Designer-set: hides the panel.
    engine::Ref<engine::Button> okButton;
    /// Designer-set, optional: the strip for a notice that comes during play (inactive in the
    /// scene, no button on it). Without it such a notice goes into the panel.
    engine::ObjectRef banner;
    /// Designer-set, with `banner`: the label inside it that receives the text.
    engine::Ref<engine::Text> bannerLabel;
    /// Designer-set: how long the banner stays, in seconds of the player's time.
    float bannerSeconds = 5;

    void reflect(engine::FieldVisitor& f) override;

    /// With a notice not yet shown in this run: writes it into `label`, shows `panel`,
    /// connects Hide to `okButton` and remembers that it was shown. Otherwise nothing.
    void onFirstFrame() override;
    /// A notice that came since: shown in the banner (or the panel); the banner goes when
    /// its time is up.
    void onFrame() override;

    /// Hides `panel`.
    void Hide();

  private:
    /// The text not yet shown, or empty; remembers it as shown.
    std::string takeNotice();
    void showPanel(const std::string& notice);

    double bannerUntil_ = -1;  // unscaled time the banner hides at; below 0: not shown
    bool okConnected_ = false;
};

}  // namespace meta
