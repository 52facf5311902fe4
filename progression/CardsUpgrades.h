#pragma once
// A permanent upgrade card: on activation it raises one saved statistic for each set pair of
// a statistic flag and a kind flag, saves it at once, shows the kind's four statistics before
// and after, and makes the roster on "PickManager" reload them. The wheel of fortune shows
// `namecard`, `descard` and `hexColor` and clones the won card; the clone's activation applies
// it. The OK button reloads the scene.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/ProgressKeys.h"

namespace progression {

class CardsUpgrades : public engine::Component {
    ENGINE_COMPONENT(CardsUpgrades)
  public:
    /// The object named "PickManager" (carrying GameSettings), found again on every activation.
    engine::ObjectRef ManagerSettings;
    /// Shown by the wheel.
    std::string namecard = "privet";
    std::string descard = "+1";
    /// An HTML colour text, used by the wheel.
    std::string hexColor = "#EBDA83";
    /// Working copies of the upgraded kind's saved statistics.
    int _damage = 0;
    float _firerate = 0.0f;
    float _cooldown = 0.0f;
    int _magazine = 0;
    /// Added to a fire rate, taken from a cooldown.
    float float_upgrade = 0.1f;
    /// Added to a damage or a magazine.
    int int_upgrade = 1;
    engine::Ref<engine::Button> okButton;
    bool Shooter = false;
    bool Laser = false;
    bool Gun = false;
    bool Splinter = false;
    bool damage = false;
    bool firerate = false;
    bool cooldown = false;
    bool magazine = false;
    engine::Ref<engine::Text> before_damage;
    engine::Ref<engine::Text> before_firerate;
    engine::Ref<engine::Text> before_cooldwn;
    engine::Ref<engine::Text> before_magazine;
    engine::Ref<engine::Text> after_damage;
    engine::Ref<engine::Text> after_firerate;
    engine::Ref<engine::Text> after_cooldwn;
    engine::Ref<engine::Text> after_magazine;

    void reflect(engine::FieldVisitor& f) override;

    /// Binds CloseWindow to the OK button.
    void onFirstFrame() override;
    /// Applies every set pair (statistics damage, firerate, cooldown, magazine; kinds
    /// Shooter..Splinter), each one written and flushed on its own. Stops before touching
    /// anything when no active "PickManager" exists.
    void onActivate() override;

    /// Reloads the scene, which restarts everything from the saved progress.
    void CloseWindow();

  private:
    void upgradeStep(TankKind kind, SavedStat stat);
    void readKind(TankKind kind);
    void showValues(engine::Text& dmg, engine::Text& rate, engine::Text& cool, engine::Text& mag);
    bool kindFlag(TankKind kind) const;
    bool statFlag(SavedStat stat) const;
};

}  // namespace progression
