#pragma once
// Opens web addresses in the system browser through SDL (xdg-open on Linux).
#include <string>

#include "engine/Log.h"
#include "engine/Services.h"

namespace app {

class SdlWebOpener final : public engine::WebOpener {
  public:
    /// Refusals and failures are written to `log` once one is attached (the World's log does
    /// not exist yet when the opener is handed to it).
    void attachLog(engine::Log& log) { log_ = &log; }
    /// Opens only secure https addresses; anything else is refused with a warning. SDL reports
    /// success even when no browser could be started, so success is not logged as fact.
    void open(const std::string& url) override;

  private:
    void warn(const std::string& line) const;

    engine::Log* log_ = nullptr;
};

}  // namespace app
