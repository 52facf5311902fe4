#pragma once
// SDL's video and event systems and SDL_ttf, started for the lifetime of one object.
#include <stdexcept>

namespace app {

/// The window cannot be had: no display, no renderer, SDL refused to start.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SdlSession {
  public:
    /// Throws WindowError with SDL's message when SDL cannot start (no display).
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace app
