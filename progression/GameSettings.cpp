/*
 * Runs the roster's operations for four tank kinds through one table of member pointers, so a kind
 * differs only by its row. Activation fills the fields from the saved progress, or seeds a store
 * that lacks the marker key from the fields. Deploying and upgrading then work on those fields,
 * copy them into a tank's turret, post the pick and close the panel. The fields are the authority:
 * a turret is overwritten from them, not the other way round. SetRandomObject ties a card's texts
 * to its effect, since both are taken at that index.
 */
#include "progression/GameSettings.h"

#include <cstddef>
#include <string_view>

#include "battle/Turret.h"
#include "battle/TurretGun.h"
#include "battle/TurretLaser.h"
#include "battle/TurretSplinter.h"
#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progression/CardUI.h"
#include "progression/ProgressionEvents.h"

namespace progression {

namespace {

template <class T>
battle::TurretFireCycle& turretOf(engine::GameObject& tank) {
    return tank.require<T>();
}

}  // namespace

/// One row per kind: where its statistics, template and cards live on GameSettings, and how
/// its tank is found and fed. Every operation of the roster is written once, over this table.
struct GameSettings::Roster {
    // A member pointer names a field without an object; this->*row.firerate then picks the field
    // of the roster at hand, which lets one static table serve any instance.
    float GameSettings::*firerate;
    int GameSettings::*shootdamage;
    float GameSettings::*bulletrun;
    float GameSettings::*cooldown;
    int GameSettings::*shotsBeforeCooldown;
    engine::ObjectRef GameSettings::*tankTemplate;
    std::vector<engine::ObjectRef> GameSettings::*upgradeCards;
    // Must equal the name the scene gives the clone of the row's template, since upgrade finds the
    // tank by it.
    const char* cloneName;
    battle::TurretFireCycle& (*turret)(engine::GameObject&);
    bool deploymentEffect;

    static const Roster& of(TankKind kind);
};

const GameSettings::Roster& GameSettings::Roster::of(TankKind kind) {
    // Built once, on the first call. The initialisers are positional, so a member added or moved
    // in Roster has to be matched in each row. The rows follow the numeric order of TankKind,
    // whose number is the index.
    static const Roster rows[] = {
        {&GameSettings::firerate, &GameSettings::shootdamage, &GameSettings::bulletrun,
         &GameSettings::cooldown, &GameSettings::shotsBeforeCooldown, &GameSettings::Tank1,
         &GameSettings::cardsShooterUpgrades, "TankShooter(Clone)", &turretOf<battle::Turret>,
         true},
        {&GameSettings::firerate02, &GameSettings::shootdamage02, &GameSettings::bulletrun02,
         &GameSettings::cooldown02, &GameSettings::shotsBeforeCooldown02, &GameSettings::Tank2,
         &GameSettings::cardsLazerUpgrades, "TankLaser(Clone)", &turretOf<battle::TurretLaser>,
         true},
        {&GameSettings::firerate03, &GameSettings::shootdamage03, &GameSettings::bulletrun03,
         &GameSettings::cooldown03, &GameSettings::shotsBeforeCooldown03, &GameSettings::Tank3,
         &GameSettings::cardsGunUpgrades, "TankGun(Clone)", &turretOf<battle::TurretGun>, true},
        {&GameSettings::firerate04, &GameSettings::shootdamage04, &GameSettings::bulletrun04,
         &GameSettings::cooldown04, &GameSettings::shotsBeforeCooldown04, &GameSettings::Tank4,
         &GameSettings::cardsSplinterUpgrades, "TankSplinter(Clone)",
         &turretOf<battle::TurretSplinter>, false},
    };
    return rows[static_cast<int>(kind)];
}

void GameSettings::reflect(engine::FieldVisitor& f) {
    f.field("StartPick", StartPick);
    f.field("spawn_point_1", spawn_point_1);
    f.field("spawn_point_2", spawn_point_2);
    f.field("spawn_point_3", spawn_point_3);
    f.field("spawn_point_4", spawn_point_4);
    f.field("spawn_points", spawn_points);
    f.field("vfx", vfx);
    f.field("vfx2", vfx2);
    f.field("Tank1", Tank1);
    f.field("Tank2", Tank2);
    f.field("Tank3", Tank3);
    f.field("Tank4", Tank4);
    f.field("cardName", cardName);
    f.field("cardDescription", cardDescription);
    f.field("firerate", firerate);
    f.field("shootdamage", shootdamage);
    f.field("bulletrun", bulletrun);
    f.field("cooldown", cooldown);
    f.field("shotsBeforeCooldown", shotsBeforeCooldown);
    f.field("SetRandomObject", SetRandomObject);
    f.field("firerate02", firerate02);
    f.field("shootdamage02", shootdamage02);
    f.field("bulletrun02", bulletrun02);
    f.field("cooldown02", cooldown02);
    f.field("shotsBeforeCooldown02", shotsBeforeCooldown02);
    f.field("firerate03", firerate03);
    f.field("shootdamage03", shootdamage03);
    f.field("bulletrun03", bulletrun03);
    f.field("cooldown03", cooldown03);
    f.field("shotsBeforeCooldown03", shotsBeforeCooldown03);
    f.field("firerate04", firerate04);
    f.field("shootdamage04", shootdamage04);
    f.field("bulletrun04", bulletrun04);
    f.field("cooldown04", cooldown04);
    f.field("shotsBeforeCooldown04", shotsBeforeCooldown04);
    f.field("cardsObjectsCreate", cardsObjectsCreate);
    f.field("cardsShooterUpgrades", cardsShooterUpgrades);
    f.field("cardsLazerUpgrades", cardsLazerUpgrades);
    f.field("cardsGunUpgrades", cardsGunUpgrades);
    f.field("cardsSplinterUpgrades", cardsSplinterUpgrades);
}

// Returns a copy filled by position, so the order here must follow TankStats; a caller can hold it
// as the before side while the roster changes.
TankStats GameSettings::stats(TankKind kind) const {
    const Roster& row = Roster::of(kind);
    return {this->*row.firerate, this->*row.shootdamage, this->*row.bulletrun, this->*row.cooldown,
            this->*row.shotsBeforeCooldown};
}

const CardUI& GameSettings::upgradeCard(TankKind kind, int index) const {
    return engine::at(this->*Roster::of(kind).upgradeCards, index, "upgrade cards")
        .get()
        .require<CardUI>();
}

// Reads the template, which feedTurret does not write to, so its fire rate, damage and other fed
// values need not match the roster's; use stats for those.
const battle::TurretFireCycle& GameSettings::tankTurret(TankKind kind) const {
    const Roster& row = Roster::of(kind);
    return row.turret((this->*row.tankTemplate).get());
}

const char* GameSettings::cloneName(TankKind kind) {
    return Roster::of(kind).cloneName;
}

// A reactivation in mid-battle takes the load branch and replaces the four saved statistics of
// every kind, in-battle gains included; bullet speed is not stored and keeps its current value.
void GameSettings::onActivate() {
    if (world().settings().hasKey(kStatisticsSeededKey))
        loadStatistics();
    else
        seedStatistics();
}

void GameSettings::seedStatistics() {
    engine::SettingsStore& store = world().settings();
    // The marker key stands for the whole set, so it is written last: a crash part-way through
    // the first start then leaves no marker and the next start seeds again, instead of reading
    // the statistics that never reached the store as 0 for good.
    const std::string_view marker = kStatisticsSeededKey;
    for (TankKind kind : kTankKinds) {
        const Roster& row = Roster::of(kind);
        const char* damageKey = statisticKey(kind, SavedStat::Damage);
        // Compares the characters, not the pointers, because marker is a string_view. A damage key
        // that doubles as the marker is skipped here and gets its value from the last write.
        if (damageKey != marker) store.setInt(damageKey, this->*row.shootdamage);
        store.setFloat(statisticKey(kind, SavedStat::Firerate), this->*row.firerate);
        store.setFloat(statisticKey(kind, SavedStat::Cooldown), this->*row.cooldown);
        store.setInt(statisticKey(kind, SavedStat::Magazine), this->*row.shotsBeforeCooldown);
    }
    store.setInt(kStatisticsSeededKey, shootdamage);
    store.flush();
}

// A key absent from the store gives the shared default, not the field's start value, so a partly
// filled store does not fall back to the seeds.
void GameSettings::loadStatistics() {
    const engine::SettingsStore& store = world().settings();
    for (TankKind kind : kTankKinds) {
        const Roster& row = Roster::of(kind);
        this->*row.shootdamage =
            store.getInt(statisticKey(kind, SavedStat::Damage), kStatisticIntDefault);
        this->*row.firerate =
            store.getFloat(statisticKey(kind, SavedStat::Firerate), kStatisticFloatDefault);
        this->*row.cooldown =
            store.getFloat(statisticKey(kind, SavedStat::Cooldown), kStatisticFloatDefault);
        this->*row.shotsBeforeCooldown =
            store.getInt(statisticKey(kind, SavedStat::Magazine), kStatisticIntDefault);
    }
}

void GameSettings::onFirstFrame() {
    SetNumberObject();
    spawn_points = {spawn_point_1, spawn_point_2, spawn_point_3, spawn_point_4};
}

void GameSettings::deploy(TankKind kind) {
    if (spawn_points.empty()) return;
    const Roster& row = Roster::of(kind);
    const int i = world().random().range(0, static_cast<int>(spawn_points.size()));
    const engine::Vec3 at = engine::at(spawn_points, i, "spawn_points").get().position();
    if (row.deploymentEffect) scene().clone(vfx2.get(), at, engine::Quat::identity());
    engine::GameObject& tank =
        scene().clone((this->*row.tankTemplate).get(), at, engine::Quat::identity());
    // Taken off the list only after the clone exists; the position was copied into a local, so
    // erasing the entry does not disturb it.
    spawn_points.erase(spawn_points.begin() + i);
    // Before the clone's first frame, so the tank starts with the roster's values.
    feedTurret(row, tank);
    world().events().post(CardPicked{kind, true});
    StartPick.get().setActive(false);
}

// Assigns full values instead of adding differences, so feeding the same tank twice changes
// nothing more.
void GameSettings::feedTurret(const Roster& row, engine::GameObject& tank) const {
    battle::TurretFireCycle& turret = row.turret(tank);
    turret.bps = this->*row.firerate;
    turret.gunDMG = this->*row.shootdamage;
    turret.bulletSP = this->*row.bulletrun;
    turret.shotsBeforeCooldown = this->*row.shotsBeforeCooldown;
    turret.cooldownTime = this->*row.cooldown;
}

// All four kinds share SetRandomObject, so it must keep the value the card was offered with until
// the upgrade is applied, and be in range for this kind's list.
const CardUI& GameSettings::offeredCard(const Roster& row) {
    return engine::at(this->*row.upgradeCards, SetRandomObject, "upgrade cards")
        .get()
        .require<CardUI>();
}

// There is one pair of texts for all kinds, so a caller has to copy them out before looking up
// another kind.
void GameSettings::lookUpCard(TankKind kind) {
    const CardUI& card = offeredCard(Roster::of(kind));
    cardName = card.cardName;
    cardDescription = card.cardDescription;
}

void GameSettings::upgrade(TankKind kind) {
    const Roster& row = Roster::of(kind);
    engine::GameObject* tank = scene().find(row.cloneName);
    // Checked before any field changes, so an upgrade without a tank leaves the roster and the
    // open panel as they were.
    if (tank == nullptr) return;
    // Worked out in full from the old values before the first field is written, so no statistic is
    // computed from one already changed.
    const TankStats after = stats(kind).upgraded(offeredCard(row));
    this->*row.firerate = after.firerate;
    this->*row.shootdamage = after.damage;
    this->*row.bulletrun = after.bulletSpeed;
    this->*row.cooldown = after.cooldown;
    this->*row.shotsBeforeCooldown = after.magazine;

    feedTurret(row, *tank);
    world().events().post(CardPicked{kind, false});
    StartPick.get().setActive(false);
    scene().clone(vfx.get(), tank->position(), engine::Quat::identity());
}

}  // namespace progression
