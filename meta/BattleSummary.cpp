#include "meta/BattleSummary.h"

#include <algorithm>

#include "battle/EnemySpawner.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "meta/CoinMaster.h"

namespace meta {

namespace {
// A no-break space before the dot: a wrapped line never starts with one.
constexpr const char* kDot = "\u00A0\u00B7 ";

// "72 kills" with a no-break space: a wrapped line never parts a number from its word.
std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + "\u00A0" + (n == 1 ? one : many);
}
}  // namespace

void BattleSummary::reflect(engine::FieldVisitor& f) {
    f.field("stats", stats);
    f.field("advice", advice);
    f.field("levels", levels);
    f.field("base", base);
    f.field("wheel", wheel);
    f.field("tally", tally);
    f.field("victory", victory);
}

void BattleSummary::onActivate() {
    stats->text = statsLine();
    if (advice) advice->text = adviceLine();
}

std::string BattleSummary::waveReached() const {
    for (engine::Component* c : scene().behavioursOf<battle::EnemySpawner>()) {
        const auto* spawner = static_cast<const battle::EnemySpawner*>(c);
        if (!spawner || !spawner->object().activeInScene()) continue;
        // The wave the counter label beside it names: the spawner moves on to the next wave when
        // its time is up, but the player meets that wave only with its first enemy, when the
        // label turns.
        const int wave = spawner->labelledWave();
        if (wave < 1) return "";
        return "reached wave " + std::to_string(wave) + " of " +
               std::to_string(spawner->totalWaves);
    }
    return "";
}

std::string BattleSummary::statsLine() const {
    const int earned = CoinMaster::instance->coinCountLv;
    const std::string coins = counted(earned, "coin", "coins");
    const std::string battleName = "Battle " + std::to_string(levels->currentLevel);
    const std::string kills = counted(tally->kills, "kill", "kills");
    if (victory)
        return battleName + " won" + kDot + kills + kDot + "hull " +
               std::to_string(std::max(base->hitBase, 0)) + "/" + std::to_string(base->maxhealth) +
               kDot + coins;
    const std::string wave = waveReached();
    return battleName + (wave.empty() ? "" : kDot + wave) + kDot + kills + kDot + coins;
}

std::string BattleSummary::adviceLine() const {
    const int price = wheel->spinPrice;
    if (CoinMaster::instance->CanAfford(price))
        return "You can spin the wheel (" + std::to_string(price) +
               " coins): its upgrades make every tank stronger for good.";
    return "Every level-up offers a card: a new tank first, then upgrades. Kills pay coins "
           "for the wheel (" +
           std::to_string(price) + ").";
}

}  // namespace meta
