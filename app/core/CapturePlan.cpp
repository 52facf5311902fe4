#include "app/core/CapturePlan.h"

#include <filesystem>

namespace app {

CapturePlan::CapturePlan(std::string folder) : folder_(std::move(folder)) {
    std::error_code ignored;  // a folder that cannot be made fails each picture, in the log
    if (enabled()) std::filesystem::create_directories(folder_, ignored);
}

bool CapturePlan::ask(const std::string& name) {
    if (!enabled() || !pending_.empty() || asked(name)) return false;
    asked_.insert(name);
    pending_ = (std::filesystem::path(folder_) / (name + ".png")).string();
    return true;
}

}  // namespace app
