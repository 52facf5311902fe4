/*
 * Builds a JSON snapshot of the running game from the objects active in its scene. probePage reads
 * the clocks, wallet, battle label and counts itself, and leaves the two lists to the helpers
 * above it. The world is taken as const, and the result is returned as serialised text.
 */
#include "app/web/PageProbe.h"

#include <nlohmann/json.hpp>

#include "app/core/SceneLook.h"
#include "battle/TurretFireCycle.h"
#include "battle/enemyHealth.h"
#include "engine/scene/References.h"
#include "meta/CoinMaster.h"
#include "meta/LevelsManager.h"

namespace app {

namespace {

nlohmann::json buttons(const engine::World& world) {
    const engine::Vec2 screen = world.screenSize();
    nlohmann::json list = nlohmann::json::array();
    for (engine::Button* candidate : look::activeBehaviours<engine::Button>(world.scene())) {
        const engine::Button* button = look::pressable(candidate);
        // The size test also guards the divisions below against a screen of zero width or height.
        if (!button || screen.x <= 0 || screen.y <= 0) continue;
        // Engine points grow upwards and page fractions downwards, hence the 1 - y: on a 540 x 960
        // screen a centre at (270, 240) becomes x 0.5, y 0.75.
        const engine::Vec2 at = look::screenPoint(world, *button);
        list.push_back({{"path", engine::writtenPath(button->object())},
                        {"x", at.x / screen.x},
                        {"y", 1 - at.y / screen.y}});
    }
    return list;
}

nlohmann::json labels(const engine::Scene& scene) {
    nlohmann::json list = nlohmann::json::array();
    for (const engine::Text* label : look::activeBehaviours<engine::Text>(scene))
        if (!label->text.empty()) list.push_back(label->text);
    return list;
}

}  // namespace

std::string probePage(const engine::World& world) {
    const engine::Scene& scene = world.scene();
    nlohmann::json page;
    page["time"] = world.time().unscaledTime();
    page["gameTime"] = world.time().nowPrecise();
    page["timeScale"] = world.time().timeScale();
    const auto* wallet = look::firstActive<meta::CoinMaster>(scene);
    // Null means no active wallet was found; -1 means there is one, but its text gave no number.
    page["coins"] = wallet ? nlohmann::json(look::number(wallet->coinText).value_or(-1)) : nullptr;
    const auto* levels = look::firstActive<meta::LevelsManager>(scene);
    page["battle"] = levels ? look::text(levels->levelText) : "";
    page["enemies"] = look::countActive<battle::enemyHealth>(scene);
    page["tanks"] = look::countActive<battle::TurretFireCycle>(scene);
    page["labels"] = labels(scene);
    page["buttons"] = buttons(world);
    return page.dump();
}

}  // namespace app
