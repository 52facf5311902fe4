#pragma once
// The tank roster, on the object named "PickManager". It holds the current statistics of the
// four tank kinds, seeds them into or loads them from the saved progress on every activation,
// deploys a tank of a kind at a random free deployment point, looks up the upgrade card
// offered for a kind, and applies an in-battle upgrade to a deployed tank.
//
// The card pick (CardManager) binds the operations to the cards' buttons; CardsUpgrades
// deactivates and reactivates "PickManager" to make it reload the saved statistics.
// In-battle upgrades stay in these fields and never reach the saved progress.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "progression/ProgressKeys.h"
#include "progression/TankStats.h"

namespace battle {
class TurretFireCycle;
}

namespace progression {

class CardUI;

class GameSettings : public engine::Component {
    ENGINE_COMPONENT(GameSettings)
  public:
    /// The card-pick panel; hidden after a deployment or an upgrade.
    engine::ObjectRef StartPick;
    /// The four deployment points.
    engine::ObjectRef spawn_point_1;
    engine::ObjectRef spawn_point_2;
    engine::ObjectRef spawn_point_3;
    engine::ObjectRef spawn_point_4;
    /// The points still free; rebuilt on the first frame, each deployment takes one.
    std::vector<engine::ObjectRef> spawn_points;
    /// Effect template cloned at a tank that receives an in-battle upgrade.
    engine::ObjectRef vfx;
    /// Effect template cloned where a Shooter, Laser or Gun is deployed.
    engine::ObjectRef vfx2;
    /// Tank templates "TankShooter", "TankLaser", "TankGun", "TankSplinter".
    engine::ObjectRef Tank1;
    engine::ObjectRef Tank2;
    engine::ObjectRef Tank3;
    engine::ObjectRef Tank4;
    /// Texts of the upgrade card last looked up.
    std::string cardName;
    std::string cardDescription;

    // Statistics per kind: fire rate (shots per second), damage (hit points per hit), bullet
    // speed (world units per second, never saved), cooldown (seconds), magazine (shots
    // before a cooldown). The start values are the seeds of a fresh store.
    float firerate = 1.0f;
    int shootdamage = 1;
    float bulletrun = 5.0f;
    float cooldown = 5.0f;
    int shotsBeforeCooldown = 30;
    /// Index of the upgrade card offered or being applied, into the kind's card list.
    int SetRandomObject = 0;
    float firerate02 = 1.0f;
    int shootdamage02 = 1;
    float bulletrun02 = 5.0f;
    float cooldown02 = 5.0f;
    int shotsBeforeCooldown02 = 30;
    float firerate03 = 1.0f;
    int shootdamage03 = 1;
    float bulletrun03 = 5.0f;
    float cooldown03 = 5.0f;
    int shotsBeforeCooldown03 = 30;
    float firerate04 = 1.0f;
    int shootdamage04 = 1;
    float bulletrun04 = 5.0f;
    float cooldown04 = 5.0f;
    int shotsBeforeCooldown04 = 30;

    /// Kept for the scene's sake; nothing reads it.
    std::vector<engine::ObjectRef> cardsObjectsCreate = std::vector<engine::ObjectRef>(4);
    /// Upgrade cards per kind; every entry carries a CardUI.
    std::vector<engine::ObjectRef> cardsShooterUpgrades = std::vector<engine::ObjectRef>(10);
    std::vector<engine::ObjectRef> cardsLazerUpgrades = std::vector<engine::ObjectRef>(10);
    std::vector<engine::ObjectRef> cardsGunUpgrades = std::vector<engine::ObjectRef>(10);
    std::vector<engine::ObjectRef> cardsSplinterUpgrades = std::vector<engine::ObjectRef>(10);

    void reflect(engine::FieldVisitor& f) override;

    /// Seeds the sixteen saved statistics from the fields (fresh store) or loads them.
    void onActivate() override;
    /// Looks up the Shooter card at SetRandomObject and frees the four deployment points.
    void onFirstFrame() override;

    // Deploy a tank of the kind at a random free point with the kind's statistics, then hide
    // the card pick. Without a free point nothing at all happens.
    void TankSpawn01() { deploy(TankKind::Shooter); }
    void TankSpawn02() { deploy(TankKind::Laser); }
    void TankSpawn03() { deploy(TankKind::Gun); }
    void TankSpawn04() { deploy(TankKind::Splinter); }

    // Copy the texts of the kind's upgrade card at SetRandomObject into cardName and
    // cardDescription.
    void SetNumberObject() { lookUpCard(TankKind::Shooter); }
    void SetNumberObject02() { lookUpCard(TankKind::Laser); }
    void SetNumberObject03() { lookUpCard(TankKind::Gun); }
    void SetNumberObject04() { lookUpCard(TankKind::Splinter); }

    // Apply the kind's upgrade card at SetRandomObject to the deployed tank of the kind, hide
    // the card pick and play the upgrade effect. Without a deployed tank nothing happens.
    void TestUpgrade01() { upgrade(TankKind::Shooter); }
    void TestUpgrade02() { upgrade(TankKind::Laser); }
    void TestUpgrade03() { upgrade(TankKind::Gun); }
    void TestUpgrade04() { upgrade(TankKind::Splinter); }

    void deploy(TankKind kind);
    void lookUpCard(TankKind kind);
    void upgrade(TankKind kind);

    /// The kind's current statistics: what a tank deployed now would get, and what a deployed
    /// tank has (the roster feeds every deployment and upgrade to it).
    TankStats stats(TankKind kind) const;
    /// The CardUI of entry `index` of the kind's upgrade-card list.
    const CardUI& upgradeCard(TankKind kind, int index) const;
    /// The turret behaviour of the kind's tank template (its range, its projectiles).
    const battle::TurretFireCycle& tankTurret(TankKind kind) const;

    /// The name a deployed tank of the kind carries ("TankShooter(Clone)"...), by which it is
    /// found again.
    static const char* cloneName(TankKind kind);

  private:
    struct Roster;
    void seedStatistics();
    void loadStatistics();
    /// The CardUI of entry SetRandomObject of the kind's upgrade-card list.
    const CardUI& offeredCard(const Roster& row);
    /// Writes the kind's five statistics into the tank's turret behaviour.
    void feedTurret(const Roster& row, engine::GameObject& tank) const;
};

}  // namespace progression
