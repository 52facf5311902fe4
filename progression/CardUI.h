#pragma once
// The data of one in-battle upgrade card; it has no behaviour of its own. The card pick shows
// its texts and the tank roster applies its factors (GameSettings::TestUpgrade01..04).
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace progression {

class CardUI : public engine::Component {
    ENGINE_COMPONENT(CardUI)
  public:
    /// Kept for the scene's sake; nothing reads it.
    engine::ObjectRef MainController;
    /// Title and description shown on an upgrade offer.
    std::string cardName;
    std::string cardDescription;
    // Fractions (0.1 = ten per cent) by which the upgrade raises the fire rate, damage, bullet
    // speed and magazine and lowers the cooldown of the deployed tank.
    float firerate = 0;
    float shootdamage = 0;
    float bulletrun = 0;
    float cooldown = 0;
    float shotsBeforeCooldown = 0;

    void reflect(engine::FieldVisitor& f) override {
        f.field("MainController", MainController);
        f.field("cardName", cardName);
        f.field("cardDescription", cardDescription);
        f.field("firerate", firerate);
        f.field("shootdamage", shootdamage);
        f.field("bulletrun", bulletrun);
        f.field("cooldown", cooldown);
        f.field("shotsBeforeCooldown", shotsBeforeCooldown);
    }
};

}  // namespace progression
