#include "app/core/Game.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "app/core/AssetsFolder.h"
#include "app/core/FlushNotifyingStore.h"
#include "app/core/Preferences.h"
#include "app/core/Registration.h"
#include "app/core/SettingsFile.h"
#include "app/core/StartupError.h"
#include "comforts/PreferenceKeys.h"
#include "engine/ProgressStore.h"
#include "engine/Scene.h"
#include "engine/scene/Dump.h"
#include "meta/PlayerNotice.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Game::Game(const Options& options, std::unique_ptr<engine::WebOpener> web,
           std::function<void()> afterFlush)
    : options_(options),
      assets_(findAssetsFolder()),
      afterFlush_(std::move(afterFlush)),
      registry_(makeGameRegistry()) {
    loader_ = std::make_unique<engine::SceneLoader>(registry_, assets_);
    const std::string path = scenePath();
    if (options_.scenePath.empty() && !fs::exists(path))
        throw StartupError(2, path + ": the game's own scene is missing (give --scene PATH)");

    // The default log lives beside the save, in a folder a first start has yet to make.
    if (!options_.logPath.empty()) {
        std::error_code ignored;
        fs::create_directories(fs::path(options_.logPath).parent_path(), ignored);
    }
    auto log = options_.logPath.empty() ? std::make_unique<engine::Log>()
                                        : std::make_unique<engine::Log>(options_.logPath);
    log->setWarningsToStderr(options_.logWarningsToTerminal);
    engine::Config config = readConfig(*log);
    world_ = std::make_unique<engine::World>(makePlatform(std::move(log), config, std::move(web)));
    world_->config() = std::move(config);
    // The settings panel shows the player where the save (and, by default, the log) lives.
    world_->config().set(comforts::kSaveFolderKey,
                         fs::absolute(fs::path(options_.savePath)).parent_path().string());
    loadScene(path);
}

engine::Config Game::readConfig(engine::Log& log) const {
    engine::Config config;
    const std::string path = assets_ + "/settings.json";
    if (!readSettingsFile(path, config))
        log.warn("no settings file at " + path + ": services run with empty settings");
    return config;
}

void Game::followReducedFlashes() {
    auto apply = [&world = *world_] {
        const bool reduced = world.preferences().getInt(comforts::kPrefReducedFlashes, 0) != 0;
        world.setEffectStrength(reduced ? comforts::kReducedFlashStrength : 1);
    };
    apply();
    preferences_->onChange([apply](const std::string& key) {
        if (key == comforts::kPrefReducedFlashes) apply();
    });
}

engine::Platform Game::makePlatform(std::unique_ptr<engine::Log> log, const engine::Config& config,
                                    std::unique_ptr<engine::WebOpener> web) {
    engine::Platform platform;
    platform.analytics = std::make_unique<engine::LocalAnalytics>(options_.analyticsPath,
                                                                  config.get("analyticsKey"));
    platform.web = std::move(web);
    platform.seed = options_.seed ? *options_.seed : freshSeed();
    if (!options_.seed)
        log->info("seed " + std::to_string(platform.seed) + " (--seed repeats this run)");
    platform.log = std::move(log);
    return platform;
}

void Game::openStores() {
    engine::Log& log = world_->log();
    engine::OpenedStore opened = engine::openProgressStore(options_.savePath, log);
    // openProgressStore has written its one warning line already; the menu's PlayerNotice
    // shows the notice to the player.
    storeNotice_ = opened.notice;
    if (!storeNotice_.empty()) world_->config().set(meta::kStoreNoticeKey, storeNotice_);
    // Said at once: saving stopped (a full disk), or works again.
    opened.store->setTeller([this](const std::string& notice) {
        world_->config().set(meta::kStoreNoticeKey, notice);
        world_->config().erase(meta::kStoreNoticeShownKey);
    });
    std::unique_ptr<engine::SettingsStore> settings = std::move(opened.store);
    auto preferences =
        std::make_unique<Preferences>(Preferences::pathBeside(options_.savePath), log);
    preferences_ = preferences.get();
    std::unique_ptr<engine::SettingsStore> kept = std::move(preferences);
    if (afterFlush_) {
        settings = std::make_unique<FlushNotifyingStore>(std::move(settings), afterFlush_);
        kept = std::make_unique<FlushNotifyingStore>(std::move(kept), afterFlush_);
    }
    world_->replaceStores(std::move(settings), std::move(kept));
    followReducedFlashes();
}

void Game::loadScene(const std::string& path) {
    // Every reload reads the file again, as the first load did. The save is opened once the
    // first build has worked, before the scene starts: a scene that cannot run leaves no file.
    world_->setSceneBuilder([this, path](engine::Scene& scene) {
        loader_->loadFile(scene, path);
        if (!preferences_) openStores();
    });
    try {
        world_->loadScene(fs::path(path).stem().string());
    } catch (const engine::SceneError& e) {
        throw StartupError(2, e.what());
    }
}

Game::~Game() = default;

std::string Game::scenePath() const {
    return options_.scenePath.empty() ? loader_->pathForScene("main") : options_.scenePath;
}

void Game::writeDump() const {
    if (options_.dumpPath.empty()) return;
    std::ofstream out(options_.dumpPath, std::ios::binary | std::ios::trunc);
    out << engine::dumpScene(world_->scene()).dump(2) << "\n";
    out.close();
    if (!out) throw StartupError(1, options_.dumpPath + ": cannot write the state dump");
}

void Game::flush() {
    world_->settings().flush();
    world_->preferences().flush();
}

}  // namespace app
