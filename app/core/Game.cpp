/*
 * Turns the command-line options into a running World: the scene is parsed once, a log and
 * platform are put together, and the scene is then built through a callback the World keeps. The
 * first successful build runs beforeFirstStart, which opens the stores, hooks up the flash
 * preference and starts the recording, in that order. A replay swaps the saved progress,
 * preferences and seed for those in its header, after its program, scene files and settings have
 * been matched with this run's. The seed, the settings as read from the file and the state of the
 * stores are what a recording's header is later made from.
 */
#include "app/core/Game.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "app/core/AssetsFolder.h"
#include "app/core/FlushNotifyingStore.h"
#include "app/core/Preferences.h"
#include "app/core/Registration.h"
#include "app/core/ReplayFolder.h"
#include "app/core/SettingsFile.h"
#include "app/core/StartupError.h"
#include "app/core/Version.h"
#include "comforts/PreferenceKeys.h"
#include "engine/ProgressStore.h"
#include "engine/Scene.h"
#include "engine/scene/Dump.h"
#include "meta/PlayerNotice.h"
#include "progression/ProgressKeys.h"

namespace app {

namespace fs = std::filesystem;

namespace {

std::uint64_t freshSeed() {
    std::random_device device;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. The
    // first draw fills the high half and the second the low half: draws of 1 and 2 give
    // 0x100000002.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Game::Game(const Options& options, std::unique_ptr<engine::WebOpener> web,
           std::function<void()> afterFlush)
    : options_(options),
      assets_(findAssetsFolder()),
      afterFlush_(std::move(afterFlush)),
      registry_(makeGameRegistry()) {
    // scenePath() asks the loader for the default scene, so the loader has to exist before the
    // next line.
    loader_ = std::make_unique<engine::SceneLoader>(registry_, assets_);
    const std::string path = scenePath();
    if (options_.scenePath.empty() && !fs::exists(path))
        throw StartupError(2, path + ": the game's own scene is missing (give --scene PATH)");
    if (!options_.replayPath.empty()) {
        try {
            replay_ = readReplay(options_.replayPath);
        } catch (const ReplayError& e) {
            throw StartupError(2, e.what());
        }
    }
    // Done before any log, world or store exists, so a scene that does not parse ends the start
    // early. checkReplay also needs the parsed files for their hashes.
    parseScene(path);

    // The default log lives beside the save, in a folder a first start has yet to make.
    if (!options_.logPath.empty()) {
        std::error_code ignored;
        // With the error code overload, neither a failure nor the empty parent path of a bare file
        // name throws here.
        fs::create_directories(fs::path(options_.logPath).parent_path(), ignored);
    }
    auto log = options_.logPath.empty() ? std::make_unique<engine::Log>()
                                        : std::make_unique<engine::Log>(options_.logPath);
    log->setWarningsToStderr(options_.logWarningsToTerminal);
    // Kept apart from the World's own config, which gains more keys below: recordingHeader
    // compares the two to find what the program added.
    const engine::Config fileConfig = readConfig(*log);
    if (replay_) checkReplay(fileConfig);
    world_ =
        std::make_unique<engine::World>(makePlatform(std::move(log), fileConfig, std::move(web)));
    world_->config() = fileConfig;
    // Both branches add to the config, so they must follow the assignment above, which replaces it
    // whole.
    if (replay_) {
        // What the recorded run added: its store notice, its save folder.
        for (const auto& [key, value] : replay_->header.config)
            world_->config().set(key, value);
        world_->setScreenSize(replay_->header.screen);
    } else {
        // The settings panel shows the player where the save (and, by default, the log) lives.
        world_->config().set(comforts::kSaveFolderKey,
                             fs::absolute(fs::path(options_.savePath)).parent_path().string());
    }
    // Comes last because the first build may start a recording, and its header captures the config
    // and screen size settled above.
    loadScene(path, fileConfig);
}

engine::Config Game::readConfig(engine::Log& log) const {
    engine::Config config;
    const std::string path = assets_ + "/settings.json";
    if (!readSettingsFile(path, config))
        log.warn("no settings file at " + path + ": services run with empty settings");
    return config;
}

// Needs preferences_, which makePlatform sets for a replay and openStores sets otherwise. The
// lambda holds the World itself, not this Game, and a copy of it stays with the preferences to run
// again on a change.
void Game::followReducedFlashes() {
    auto apply = [&world = *world_] {
        // An unset preference reads as 0, full strength; any other number counts as reduced.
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
    // The log is used by reference along both paths, so it moves into the platform last. Moving
    // the pointer leaves the Log where it is, and references to it stay good.
    engine::Platform platform;
    if (replay_) {
        const ReplayHeader& h = replay_->header;
        // Each recorded value goes back with its own type, integer or float.
        auto store = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, v] : h.progress)
            v.isFloat ? store->setFloat(key, v.f) : store->setInt(key, v.i);
        platform.settings = std::move(store);
        auto preferences = std::make_unique<Preferences>(h.preferences, *log);
        preferences_ = preferences.get();
        platform.preferences = std::move(preferences);
        // Given no path, unlike the normal run below, so the analytics option is not used during a
        // replay.
        platform.analytics = std::make_unique<engine::LocalAnalytics>();
        platform.web = std::move(web);
        platform.seed = seed_ = h.seed;
        platform.log = std::move(log);
        return platform;
    }
    platform.analytics = std::make_unique<engine::LocalAnalytics>(options_.analyticsPath,
                                                                  config.get("analyticsKey"));
    platform.web = std::move(web);
    // The copy in seed_ is what recordingHeader writes, so a fresh seed ends up in the recording
    // just as a given one does.
    platform.seed = seed_ = options_.seed ? *options_.seed : freshSeed();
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
        // The mark left by an earlier notice goes too, so the new text does not count as already
        // shown.
        world_->config().set(meta::kStoreNoticeKey, notice);
        world_->config().erase(meta::kStoreNoticeShownKey);
    });
    std::unique_ptr<engine::SettingsStore> settings = std::move(opened.store);
    auto preferences =
        std::make_unique<Preferences>(Preferences::pathBeside(options_.savePath), log);
    // Taken before ownership moves on. It keeps pointing at the Preferences object even when a
    // FlushNotifyingStore is wrapped around it below, and followReducedFlashes needs that type for
    // onChange.
    preferences_ = preferences.get();
    std::unique_ptr<engine::SettingsStore> kept = std::move(preferences);
    // Wrapped only when there is a callback, since calling an empty std::function throws. Both
    // stores get a copy, so a flush of either one reports.
    if (afterFlush_) {
        settings = std::make_unique<FlushNotifyingStore>(std::move(settings), afterFlush_);
        kept = std::make_unique<FlushNotifyingStore>(std::move(kept), afterFlush_);
    }
    world_->replaceStores(std::move(settings), std::move(kept));
}

void Game::beforeFirstStart(const engine::Config& fileConfig) {
    // The World runs the same builder on every reload; this flag keeps the stores and the
    // recording from being opened again.
    started_ = true;
    if (!replay_) openStores();
    followReducedFlashes();
    if (!options_.recordPath.empty()) startRecording(fileConfig);
}

void Game::parseScene(const std::string& path) {
    try {
        // Read once: every reload builds from the files as they were parsed at the start.
        parsed_ = std::make_unique<engine::ParsedScene>(loader_->parseFile(path));
    } catch (const engine::SceneError& e) {
        throw StartupError(2, e.what());
    }
}

// The builder outlives this call, so it captures its own copy of fileConfig rather than the
// reference. It builds from parsed_ whatever scene name the World is given.
void Game::loadScene(const std::string& path, const engine::Config& fileConfig) {
    try {
        // A broken file leaves the World without a scene, never with a half-built one. The save
        // is opened once the first build has worked: a scene that cannot run leaves no file.
        world_->setSceneBuilder([this, fileConfig](engine::Scene& scene) {
            // If this throws, the next line is not reached: started_ stays false and no store is
            // opened.
            parsed_->build(scene);
            if (!started_) beforeFirstStart(fileConfig);
        });
        world_->loadScene(fs::path(path).stem().string());
    } catch (const engine::SceneError& e) {
        throw StartupError(2, e.what());
    }
}

Game::~Game() {
    // The scene's last moments may still warn: the recording is gone by then.
    world_->log().setWarningNote({});
    // recorder_ is declared after world_ and so is destroyed first; the World must not be left
    // pointing at it.
    world_->setFrameObserver(nullptr);
}

std::string Game::scenePath() const {
    return options_.scenePath.empty() ? loader_->pathForScene("main") : options_.scenePath;
}

void Game::writeDump() const {
    if (options_.dumpPath.empty()) return;
    std::ofstream out(options_.dumpPath, std::ios::binary | std::ios::trunc);
    out << engine::dumpScene(world_->scene()).dump(2) << "\n";
    // Closing pushes out buffered text, so the test below catches a late write error as well as a
    // file that never opened.
    out.close();
    if (!out) throw StartupError(1, options_.dumpPath + ": cannot write the state dump");
}

// --- replays ----------------------------------------------------------------------------------

namespace {

/// Each scene file by its place in the assets (or its own name, for one outside them) with
/// the hash of its text.
std::map<std::string, std::string> sceneFileHashes(const engine::ParsedScene& parsed,
                                                   const std::string& assets) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // Both paths are resolved the same way, so links and ".." parts do not make one file look like
    // two. Failures go into the error code, not an exception.
    const fs::path root = fs::weakly_canonical(assets, ec);
    for (const engine::SceneFile& file : parsed.sources().files()) {
        const fs::path at = fs::weakly_canonical(file.doc->fileName(), ec);
        // With a root of /g/assets, /g/assets/scenes/main.json becomes "scenes/main.json", while
        // /tmp/x.json becomes "../../tmp/x.json" and is listed as "x.json". The result is empty
        // when no relative path exists, as between two drives.
        const fs::path inside = at.lexically_relative(root);
        const bool outside = inside.empty() || *inside.begin() == "..";
        files[(outside ? at.filename() : inside).generic_string()] = hashText(file.doc->text());
    }
    return files;
}

std::string settingsHash(const std::string& assets) {
    std::ifstream in(assets + "/settings.json", std::ios::binary);
    // A missing file hashes to an empty string, so a recording made without settings matches a run
    // without them.
    if (!in) return "";
    return hashText(std::string(std::istreambuf_iterator<char>(in), {}));
}

/// What differs between the scene files of a recording and this program's, as "a.json
/// differs, b.json is new here": at most a few of them, then how many more.
std::string sceneFilesDiffer(const std::map<std::string, std::string>& recorded,
                             const std::map<std::string, std::string>& here) {
    // Two passes: the first finds recorded files that are gone or changed, the second finds files
    // the recording lacks. No differences give an empty text, which checkReplay takes as a match.
    std::vector<std::string> differences;
    for (const auto& [file, hash] : recorded) {
        auto it = here.find(file);
        if (it == here.end())
            differences.push_back(file + " is not here");
        else if (it->second != hash)
            differences.push_back(file + " differs");
    }
    for (const auto& [file, hash] : here)
        if (!recorded.count(file)) differences.push_back(file + " is new here");
    constexpr std::size_t kShown = 4;
    std::string text;
    for (std::size_t i = 0; i < differences.size() && i < kShown; ++i)
        text += (i ? ", " : "") + differences[i];
    // Six differences show the first four, then " and 2 more".
    if (differences.size() > kShown)
        text += " and " + std::to_string(differences.size() - kShown) + " more";
    return text;
}

}  // namespace

// The first mismatch is the one reported. This runs before the World is made, so a refused replay
// leaves no scene started.
void Game::checkReplay(const engine::Config& fileConfig) const {
    (void)fileConfig;
    const ReplayHeader& h = replay_->header;
    const std::string file = options_.replayPath + ": ";
    if (h.program != programVersion())
        throw StartupError(2, file + "recorded by shipguard " + h.program + "; this is shipguard " +
                                  programVersion() + ", which plays it differently");
    const std::string differ = sceneFilesDiffer(h.sceneFiles, sceneFileHashes(*parsed_, assets_));
    if (!differ.empty())
        throw StartupError(2, file + "recorded with other scene files (" + differ +
                                  "); it replays only with the files it was recorded with");
    if (h.settingsHash != settingsHash(assets_))
        throw StartupError(2, file + "recorded with another assets/settings.json");
}

// Must run once the stores are in place and before the scene starts, so that it holds the state
// the run began from. A config key goes in when settings.json lacks it or gives it another value.
ReplayHeader Game::recordingHeader(const engine::Config& fileConfig) {
    ReplayHeader h;
    h.program = programVersion();
    h.scene = fs::path(scenePath()).stem().string();
    h.sceneFiles = sceneFileHashes(*parsed_, assets_);
    h.settingsHash = settingsHash(assets_);
    h.seed = seed_;
    h.progress = world_->settings().entries();
    h.preferences = world_->preferences().entries();
    // Only what the program added: settings.json's own values are checked by their hash.
    for (const auto& [key, value] : world_->config().values())
        if (!fileConfig.has(key) || fileConfig.get(key) != value) h.config[key] = value;
    h.screen = world_->screenSize();
    return h;
}

void Game::startRecording(const engine::Config& fileConfig) {
    try {
        recorder_ =
            std::make_unique<ReplayRecorder>(options_.recordPath, recordingHeader(fileConfig));
    } catch (const ReplayError& e) {
        throw StartupError(1, e.what());
    }
    // The World gets a plain pointer to the recorder; finishRecording and the destructor take it
    // back.
    world_->setFrameObserver(recorder_.get());
    // A warning is worth most with the run that shows it.
    world_->log().setWarningNote([this] {
        // Put together when the log asks for it, so the frame number is that of the warning and
        // not of the recording's start.
        return "(replay " + recorder_->path() + ", frame " + std::to_string(recorder_->frames()) +
               ")";
    });
}

void Game::finishRecording() {
    if (!recorder_) return;
    // Detached first, so no frame can be added after the end is written. The recorder itself
    // stays, and its path remains usable.
    world_->setFrameObserver(nullptr);
    recorder_->finish(*world_);
    if (recorder_->failed())
        world_->log().warn(recorder_->path() + ": the replay could not be written to the end");
}

// Two separate flushes, so with a callback on the stores it runs twice.
void Game::flush() {
    world_->settings().flush();
    world_->preferences().flush();
}

std::string Game::keepRecording() {
    if (!recorder_) return {};
    // The copy is made from the file on disk, so frames still held back have to be written first.
    recorder_->writePending();
    const int battle =
        world_->settings().getInt(progression::kCurrentLevelKey, progression::kCurrentLevelDefault);
    return keepReplay(recorder_->path(), options_.savePath, battle, world_->log());
}

}  // namespace app
