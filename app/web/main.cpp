// shipguard in a browser page: mounts the save folder, starts the game once it has been read
// back from IndexedDB, then hands the loop to the browser's animation frames. What goes wrong at
// start is shown on the page instead of the game.
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/core/StartupError.h"
#include "app/frontend/SdlSession.h"
#include "app/web/PageProbe.h"
#include "app/web/SaveFolderSync.h"
#include "app/web/WebGame.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::vector<std::string> pageArgs;
std::unique_ptr<app::WebGame> game;

void showFailure(const std::string& text) {
    EM_ASM({ Module.shipguardFailed(UTF8ToString($0)); }, text.c_str());
}

void frame() {
    game->frame();
    static bool shown = false;
    if (!shown) EM_ASM({ Module.shipguardFirstFrame(); });
    shown = true;
}

void start() {
    try {
        game = std::make_unique<app::WebGame>(pageArgs);
    } catch (const app::StartupError& e) {
        showFailure(e.what());
        return;
    } catch (const engine::SceneError& e) {
        showFailure(e.what());
        return;
    } catch (const std::exception& e) {
        showFailure(e.what());
        return;
    }
    EM_ASM({ Module.shipguardStarted(); });
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shipguard_page_hidden() {
    if (game) game->pageHidden();
}

/// The page's state for its test (PageProbe), as JSON; "{}" before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* shipguard_probe() {
    static std::string text;
    text = game ? app::probePage(game->world()) : "{}";
    return text.c_str();
}

int main(int argc, char** argv) {
    pageArgs.assign(argv + 1, argv + argc);
    app::SaveFolderSync::mount(start);
    return 0;
}
