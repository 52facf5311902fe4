#include "progression/StoredBattle.h"

#include <string>

#include "progression/ProgressKeys.h"

namespace progression {

namespace {

/// World::config() key set once the bad number has been reported in this run.
constexpr const char* kReportedKey = "storedBattleReported";

}  // namespace

int storedBattle(engine::World& world) {
    const int stored = world.settings().getInt(kCurrentLevelKey, kCurrentLevelDefault);
    if (stored >= 1) return stored;
    if (!world.config().has(kReportedKey)) {
        world.config().set(kReportedKey, "1");
        world.log().warn(std::string("saved progress: \"") + kCurrentLevelKey + "\" holds " +
                         std::to_string(stored) +
                         ", which is no battle; battle 1 is played until the next victory");
    }
    return 1;
}

}  // namespace progression
