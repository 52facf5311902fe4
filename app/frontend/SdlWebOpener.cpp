/*
 * Hands an address to SDL only after it passes the secure-address check; refusals and SDL failures
 * are logged once a log is attached.
 */
#include "app/frontend/SdlWebOpener.h"

#include <SDL.h>

#include "meta/PauseMenu.h"

namespace app {

void SdlWebOpener::warn(const std::string& line) const {
    if (log_) log_->warn(line);
}

void SdlWebOpener::open(const std::string& url) {
    if (!meta::isSecureWebAddress(url)) {
        warn("web address refused (only https addresses are opened)");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        warn(std::string("web address not opened: ") + SDL_GetError());
}

}  // namespace app
