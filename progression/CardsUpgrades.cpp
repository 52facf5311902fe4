/*
 * Turns a card's flags into permanent changes of the saved statistics. Activation walks the
 * statistic and kind pairs and runs one self-contained step per set pair: read the kind's values
 * from the store, show them, change one, save, make the roster reload, show the result. The
 * working copies carry the values between those stages and are refilled at the start of each step,
 * so nothing is carried over from one kind to the next.
 */
#include "progression/CardsUpgrades.h"

#include "engine/Bind.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Saturating.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "progression/KindFlags.h"

namespace progression {

void CardsUpgrades::reflect(engine::FieldVisitor& f) {
    f.field("ManagerSettings", ManagerSettings);
    f.field("namecard", namecard);
    f.field("descard", descard);
    f.field("hexColor", hexColor);
    f.field("_damage", _damage);
    f.field("_firerate", _firerate);
    f.field("_cooldown", _cooldown);
    f.field("_magazine", _magazine);
    f.field("float_upgrade", float_upgrade);
    f.field("int_upgrade", int_upgrade);
    f.field("okButton", okButton);
    f.field("Shooter", Shooter);
    f.field("Laser", Laser);
    f.field("Gun", Gun);
    f.field("Splinter", Splinter);
    f.field("damage", damage);
    f.field("firerate", firerate);
    f.field("cooldown", cooldown);
    f.field("magazine", magazine);
    f.field("before_damage", before_damage);
    f.field("before_firerate", before_firerate);
    f.field("before_cooldwn", before_cooldwn);
    f.field("before_magazine", before_magazine);
    f.field("after_damage", after_damage);
    f.field("after_firerate", after_firerate);
    f.field("after_cooldwn", after_cooldwn);
    f.field("after_magazine", after_magazine);
}

void CardsUpgrades::onFirstFrame() {
    okButton->addListener(engine::bindMethod(*this, &CardsUpgrades::CloseWindow));
}

void CardsUpgrades::onActivate() {
    ManagerSettings = scene().require("PickManager").ref();
    // The sixteen pairs in their fixed order: statistics outside (damage, firerate, cooldown,
    // magazine), kinds inside (Shooter, Laser, Gun, Splinter).
    for (SavedStat stat : kSavedStats)
        for (TankKind kind : kTankKinds)
            if (statFlag(stat) && kindFlag(kind)) upgradeStep(kind, stat);
}

void CardsUpgrades::CloseWindow() {
    world().requestReload();
}

// With a saved damage of 3 and int_upgrade at 1, the step shows 3, stores 4, then shows 4. When
// several pairs are set, each step overwrites the same eight texts, so the last pair's figures
// stay on screen.
void CardsUpgrades::upgradeStep(TankKind kind, SavedStat stat) {
    // The base is the store and not the roster's fields, which may hold in-battle upgrades that
    // must not leak into the saved progress.
    readKind(kind);
    showValues(before_damage.get(), before_firerate.get(), before_cooldwn.get(),
               before_magazine.get());

    engine::SettingsStore& store = world().settings();
    const char* key = statisticKey(kind, stat);
    switch (stat) {
        case SavedStat::Damage:
            // Saturating, so a damage near the top of int stays at the limit instead of
            // overflowing.
            _damage = engine::saturatingAdd(_damage, int_upgrade);
            store.setInt(key, _damage);
            break;
        case SavedStat::Firerate:
            _firerate += float_upgrade;
            store.setFloat(key, _firerate);
            break;
        case SavedStat::Cooldown:
            // No lower bound: enough cards take a cooldown to zero and below.
            _cooldown -= float_upgrade;
            store.setFloat(key, _cooldown);
            break;
        case SavedStat::Magazine:
            _magazine = engine::saturatingAdd(_magazine, int_upgrade);
            store.setInt(key, _magazine);
            break;
    }
    // Saved before the roster is touched, so this step is already kept if a later one fails.
    store.flush();

    // The roster reloads the saved statistics on activation, this change included.
    engine::GameObject& pickManager = ManagerSettings.get();
    // Off and then on, because the reload hangs on the activation, and switching on an object that
    // is already active would not bring one about.
    pickManager.setActive(false);
    pickManager.setActive(true);

    showValues(after_damage.get(), after_firerate.get(), after_cooldwn.get(), after_magazine.get());
}

void CardsUpgrades::readKind(TankKind kind) {
    const engine::SettingsStore& store = world().settings();
    _damage = store.getInt(statisticKey(kind, SavedStat::Damage), kStatisticIntDefault);
    _firerate = store.getFloat(statisticKey(kind, SavedStat::Firerate), kStatisticFloatDefault);
    _cooldown = store.getFloat(statisticKey(kind, SavedStat::Cooldown), kStatisticFloatDefault);
    _magazine = store.getInt(statisticKey(kind, SavedStat::Magazine), kStatisticIntDefault);
}

// Takes the texts as parameters so that one routine fills both the before and the after column
// from the working copies.
void CardsUpgrades::showValues(engine::Text& dmg, engine::Text& rate, engine::Text& cool,
                               engine::Text& mag) {
    dmg.text = engine::formatInt(_damage);
    rate.text = engine::formatFloat(_firerate);
    cool.text = engine::formatFloat(_cooldown);
    mag.text = engine::formatInt(_magazine);
}

// The flags go in the order of the kinds; all four are bool, so the compiler would not notice two
// swapped.
bool CardsUpgrades::kindFlag(TankKind kind) const {
    return flagForKind(kind, Shooter, Laser, Gun, Splinter);
}

bool CardsUpgrades::statFlag(SavedStat stat) const {
    switch (stat) {
        case SavedStat::Damage:
            return damage;
        case SavedStat::Firerate:
            return firerate;
        case SavedStat::Cooldown:
            return cooldown;
        case SavedStat::Magazine:
            return magazine;
    }
    return false;
}

}  // namespace progression
