#include "app/web/WebGame.h"

#include <SDL.h>

#include "app/core/StartupError.h"
#include "app/frontend/SdlWebOpener.h"
#include "app/web/SaveFolderSync.h"

namespace app {

Options webOptions(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--save", std::string(SaveFolderSync::kFolder) + "/progress.db"});
    ParsedOptions parsed = parseOptions(all, Environment{});
    if (!parsed.error.empty()) throw StartupError(2, parsed.error);
    return parsed.options;
}

WebGame::WebGame(const std::vector<std::string>& args) {
    auto web = std::make_unique<SdlWebOpener>();
    SdlWebOpener& opener = *web;
    game_ = std::make_unique<Game>(webOptions(args), std::move(web), &SaveFolderSync::request);
    opener.attachLog(game_->world().log());
    // A fresh save, or one just moved aside, is copied out at once.
    SaveFolderSync::request();
    sdl_ = std::make_unique<SdlSession>();
    window_.assetsRoot = game_->assetsFolder();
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
