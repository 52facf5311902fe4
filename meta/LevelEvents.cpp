/*
 * Turns a battle number into its display name and reports analytics events that carry this name
 * instead of the bare number.
 */
#include "meta/LevelEvents.h"

#include <map>

#include "engine/Format.h"
#include "engine/Services.h"

namespace meta {

std::string battleName(int battle) {
    return "Battle " + engine::formatInt(battle);
}

void reportLevelEvent(engine::Analytics& analytics, const std::string& event, int battle) {
    analytics.reportEvent(event, {{"level", battleName(battle)}});
}

}  // namespace meta
