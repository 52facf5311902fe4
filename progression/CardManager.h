#pragma once
// One candidate card of the level-up pick. On activation it makes its offer for the tank kind
// it stands for: a new tank while that kind is not on the field, otherwise a random in-battle
// upgrade for it. Its button then calls the matching operation of the GameSettings on
// `ManagerSettings`, which hides the panel.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ProgressKeys.h"

namespace progression {

class GameSettings;

class CardManager : public engine::Component {
    ENGINE_COMPONENT(CardManager)
  public:
    /// The object carrying GameSettings ("PickManager").
    engine::ObjectRef ManagerSettings;
    engine::Ref<engine::Text> cardName;
    engine::Ref<engine::Text> cardDescription;
    // The tank kind the card stands for.
    bool Shooter = false;
    bool Laser = false;
    bool Gun = false;
    bool Splinter = false;
    /// This card's own drawn upgrade index, in decimal; written on activation.
    std::string randomsaver;
    engine::Ref<engine::Button> button;

    void reflect(engine::FieldVisitor& f) override;

    /// Makes the offer for each set kind flag, in kind order (the last one shows).
    void onActivate() override;
    /// Clears every click listener of the button.
    void onDeactivate() override;

    /// Bound to the button before the upgrade: every shown offer writes its draw into the one
    /// shared GameSettings::SetRandomObject, so the clicked card restores its own first.
    void SendUpdate();

    bool standsFor(TankKind kind) const;

  private:
    void offerUpgrade(GameSettings& settings, TankKind kind);
    void offerNewTank(GameSettings& settings, TankKind kind);
};

}  // namespace progression
