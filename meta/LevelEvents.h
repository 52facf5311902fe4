#pragma once
// How a battle is named on the menu labels and in the analytics events: "Battle " and its
// number. Both outcome events carry that name as their single "level" parameter.
#include <string>

namespace engine {
class Analytics;
}

namespace meta {

inline constexpr const char* kLevelCompleteEvent = "level_complete";
inline constexpr const char* kLevelFailedEvent = "level_failed";

/// "Battle 1", "Battle 12".
std::string battleName(int battle);
/// Reports `event` with the single parameter "level" = battleName(battle). Fire and forget.
void reportLevelEvent(engine::Analytics& analytics, const std::string& event, int battle);

}  // namespace meta
