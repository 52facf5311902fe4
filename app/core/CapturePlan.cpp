#include "app/core/CapturePlan.h"

#include <filesystem>

namespace app {

bool CapturePlan::ask(const std::string& name) {
    if (!enabled() || !pending_.empty() || asked(name)) return false;
    asked_.insert(name);
    pending_ = (std::filesystem::path(folder_) / (name + ".png")).string();
    return true;
}

}  // namespace app
