#pragma once
// One run of the game, set up from the command line: the debug log, the progress store at the
// save path, the analytics file, assets/settings.json, the registry of every behaviour, and a
// World with the scene loaded and started. The headless runner and the window both drive it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/Options.h"
#include "app/core/ReplayFile.h"
#include "app/core/ReplayRecorder.h"
#include "engine/Registry.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace app {

class Preferences;

class Game {
  public:
    /// Throws StartupError: status 2 for a broken scene or settings file (the SceneError text
    /// as the message) and for a replay that cannot be played here (--replay: another program
    /// version, other scene files or settings, a broken file), 1 for the rest. `web` opens
    /// addresses (nullptr: recorded only). `afterFlush`, when given, is called after every
    /// flush of the progress or the preferences.
    ///
    /// With --replay the run starts from the replay's header instead: its seed, and a progress
    /// store and preferences in memory holding what the recorded run started from, so the
    /// player's own save is never read or written. With a recording path (--record) every
    /// frame is recorded from the start.
    explicit Game(const Options& options, std::unique_ptr<engine::WebOpener> web = nullptr,
                  std::function<void()> afterFlush = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }
    const std::string& assetsFolder() const { return assets_; }
    /// For the player, once: why the saved progress started afresh; empty when all went well.
    const std::string& storeNotice() const { return storeNotice_; }

    /// Writes the state dump to --dump, when given. Throws StartupError (status 1).
    void writeDump() const;
    /// Makes every write to the progress store durable.
    void flush();

    /// The replay being played (--replay), or nullptr.
    const Replay* replay() const { return replay_ ? &*replay_ : nullptr; }
    /// The recording being made, or nullptr.
    ReplayRecorder* recorder() { return recorder_.get(); }
    /// Ends the recording, if any, with the run's end (its frames and final state).
    void finishRecording();
    /// "Save replay": a copy of the recording so far in the replays folder beside the save,
    /// named by the date and the current battle. The copy's path; empty when there is no
    /// recording or the copy failed (said in the log).
    std::string keepRecording();

  private:
    std::string scenePath() const;
    engine::Config readConfig(engine::Log& log) const;
    /// The log, analytics and seed, and a replay's stores; the save's come from openStores().
    engine::Platform makePlatform(std::unique_ptr<engine::Log> log, const engine::Config& config,
                                  std::unique_ptr<engine::WebOpener> web);
    /// Opens the save and the preferences into the world; the store's notice is kept for the
    /// player.
    void openStores();
    /// Once the first build has worked, before the scene starts: the stores, then the
    /// recording of what they hold.
    void beforeFirstStart(const engine::Config& fileConfig);
    void parseScene(const std::string& path);
    void loadScene(const std::string& path, const engine::Config& fileConfig);
    /// Refuses a replay made by another program or from other files (StartupError, 2).
    void checkReplay(const engine::Config& fileConfig) const;
    ReplayHeader recordingHeader(const engine::Config& fileConfig);
    void startRecording(const engine::Config& fileConfig);
    /// The world's effect strength follows the player's reduced-flashes preference.
    void followReducedFlashes();

    Options options_;
    std::string assets_;
    std::string storeNotice_;
    std::function<void()> afterFlush_;
    engine::Registry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<engine::World> world_;
    // After the world: its kept build, a scene of that world, goes first.
    std::unique_ptr<engine::ParsedScene> parsed_;
    Preferences* preferences_ = nullptr;  // owned by the world; set once the stores are open
    bool started_ = false;                // the first build has worked
    std::uint64_t seed_ = 0;
    std::optional<Replay> replay_;
    std::unique_ptr<ReplayRecorder> recorder_;
};

}  // namespace app
