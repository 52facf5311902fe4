#pragma once
// One run of the game, set up from the command line: the debug log, the progress store at the
// save path, the analytics file, assets/settings.json, the registry of every behaviour, and a
// World with the scene loaded and started. The headless runner and the window both drive it.
#include <functional>
#include <memory>
#include <string>

#include "app/core/Options.h"
#include "engine/Registry.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace app {

class Preferences;

class Game {
  public:
    /// Throws StartupError: status 2 for a broken scene or settings file (the SceneError text
    /// as the message), 1 for the rest. `web` opens addresses (nullptr: recorded only).
    /// `afterFlush`, when given, is called after every flush of the progress or the preferences.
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

  private:
    std::string scenePath() const;
    engine::Config readConfig(engine::Log& log) const;
    /// The log, analytics and seed; the stores come later, from openStores().
    engine::Platform makePlatform(std::unique_ptr<engine::Log> log, const engine::Config& config,
                                  std::unique_ptr<engine::WebOpener> web);
    /// Opens the save and the preferences into the world; the store's notice is kept for the
    /// player.
    void openStores();
    void loadScene(const std::string& path);
    /// The world's effect strength follows the player's reduced-flashes preference.
    void followReducedFlashes();

    Options options_;
    std::string assets_;
    std::string storeNotice_;
    std::function<void()> afterFlush_;
    engine::Registry registry_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::unique_ptr<engine::World> world_;
    Preferences* preferences_ = nullptr;  // owned by the world; set once the stores are open
};

}  // namespace app
