#include "app/web/WebGame.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "app/core/ReplayFolder.h"
#include "app/core/StartupError.h"
#include "app/frontend/SdlWebOpener.h"
#include "app/web/ReplayDownload.h"
#include "app/web/SaveFolderSync.h"

namespace app {

Options webOptions(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--save", std::string(SaveFolderSync::kFolder) + "/progress.db"});
    ParsedOptions parsed = parseOptions(all, Environment{});
    if (!parsed.error.empty()) throw StartupError(2, parsed.error);
    return parsed.options;
}

namespace {

/// The page's "Save replay": the copy is downloaded, then dropped, so saved replays do not pile
/// up in the browser's storage (the last run's recording stays there).
void downloadReplay(Game& game) {
    const std::string copy = game.keepRecording();
    if (copy.empty()) return;
    if (!downloadFile(copy)) game.world().log().warn("the replay could not be downloaded");
    std::error_code ec;
    std::filesystem::remove(copy, ec);
}

}  // namespace

WebGame::WebGame(const std::vector<std::string>& args) {
    auto web = std::make_unique<SdlWebOpener>();
    SdlWebOpener& opener = *web;
    // The last run is always recorded, as in the window, and reaches IndexedDB with the save.
    Options options = webOptions(args);
    std::string noReplay;
    if (options.recordPath.empty()) options.recordPath = lastRunReplay(options.savePath, noReplay);
    game_ = std::make_unique<Game>(options, std::move(web), &SaveFolderSync::request);
    if (!noReplay.empty()) game_->world().log().warn(noReplay);
    opener.attachLog(game_->world().log());
    // A fresh save, or one just moved aside, is copied out at once.
    SaveFolderSync::request();
    sdl_ = std::make_unique<SdlSession>();
    window_.assetsRoot = game_->assetsFolder();
    window_.saveReplay = [this] { downloadReplay(*game_); };
    loop_ = std::make_unique<MainLoop>(game_->world(), window_);
}

WebGame::~WebGame() = default;

void WebGame::frame() {
    loop_->drawFrame();
}

void WebGame::pageHidden() {
    loop_->flushAll();
    // The loop reads it at the next animation frame, after the page is shown again: the
    // player comes back to the pause screen, as on a phone.
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);
}

}  // namespace app
