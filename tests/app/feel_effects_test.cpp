// The feel of a battle (hit numbers, kill pops, the hull alarm, the level-up banner, the
// counting wallet, the punches) only shows: the game's own battle 1, played by the built-in
// player with one seed, gives the same battle line with every effect and with the effects taken
// out of the scene, at full strength and with reduced flashes alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/core/Autoplay.h"
#include "app/core/Options.h"
#include "app/core/Registration.h"
#include "battle/enemyHealth.h"
#include "comforts/PreferenceKeys.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(SHIPGUARD_SOURCE_DIR) / "assets";

// Where the feel lives in the game's scene.
const char* const kFeelObjects[] = {"Canvas/Hud/Hull", "Canvas/StartPick/LevelUp",
                                    "Canvas/TopBar/Shown"};
const char* const kExplosions[] = {"SmallExplosion", "BigExplosion"};

engine::GameObject& find(engine::Scene& scene, const std::string& path) {
    const auto slash = path.find('/');
    for (const auto& root : scene.roots())
        if (root->name() == path.substr(0, slash))
            if (engine::GameObject* found = root->child(path.substr(slash + 1))) return *found;
    throw std::runtime_error("no object " + path);
}

/// The scene as loaded, minus every feel effect: no hit numbers, no pops, no alarm, no banner,
/// no counting wallet.
void takeOutTheFeel(engine::Scene& scene) {
    for (const auto& t : scene.templates())
        if (auto* health = t->get<battle::enemyHealth>()) health->hitNumber = {};
    for (const char* name : kExplosions)
        scene.findTemplate(name)->child("Pop")->setActive(false);
    for (const char* path : kFeelObjects)
        find(scene, path).setActive(false);
}

/// Battle 1 from a fresh save to its end, on a world of its own: the built-in player's line.
std::string battleOne(bool withFeel, bool reducedFlashes) {
    engine::Platform platform;
    platform.settings = std::make_unique<engine::MemoryStore>();
    platform.analytics = std::make_unique<engine::LocalAnalytics>();
    platform.social = std::make_unique<engine::LocalSocialSdk>();
    platform.web = std::make_unique<engine::RecordingWebOpener>();
    auto log = std::make_unique<engine::Log>();
    log->setQuiet(true);
    platform.log = std::move(log);
    platform.seed = 17;
    engine::World world(std::move(platform));

    engine::Registry registry = app::makeGameRegistry();
    engine::SceneLoader loader(registry, kAssets.string());
    const fs::path main = kAssets / "scenes" / "main.json";
    world.setSceneBuilder([&loader, main, withFeel](engine::Scene& s) {
        loader.loadFile(s, main);
        if (!withFeel) takeOutTheFeel(s);
    });
    world.setEffectStrength(reducedFlashes ? comforts::kReducedFlashStrength : 1);
    world.loadScene("main");

    app::Options options;
    options.autoplay = true;
    options.battles = 1;
    std::ostringstream lines;
    auto player = app::makeAutoplayer(options, world, lines);
    // Ten minutes of frames at most; battle 1 takes about two.
    for (int frame = 0; frame < 36000 && !player->finished(); ++frame) {
        world.frame(1.0f / 60);
        player->afterFrame(world);
    }
    return lines.str();
}

TEST(FeelEffects, TheSameSeedPlaysTheSameBattleWithAndWithoutThemAtEveryStrength) {
    const std::string played = battleOne(true, false);
    ASSERT_NE(played.find("\"battle\":1"), std::string::npos) << played;
    EXPECT_EQ(battleOne(false, false), played) << "full flashes, effects taken out";
    // A calmer picture is no easier or harder a battle: the punches still swing the colliders
    // in full.
    EXPECT_EQ(battleOne(true, true), played) << "reduced flashes";
    EXPECT_EQ(battleOne(false, true), played) << "reduced flashes, effects taken out";
}

}  // namespace
