#include "engine/Services.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

LocalAnalytics::LocalAnalytics(std::string path, std::string appKey)
    : path_(std::move(path)), appKey_(std::move(appKey)) {}

void LocalAnalytics::reportEvent(const std::string& name,
                                 const std::map<std::string, std::string>& parameters) {
    events_.push_back({name, parameters});
    if (path_.empty()) return;
    // The queue line an uploader would send; the app key identifies the queue, it is not
    // written per line, so a shared log never carries it.
    nlohmann::json line = {{"event", name},
                           {"parameters", parameters},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()}};
    std::ofstream out(path_, std::ios::app);
    out << line.dump() << '\n';
}

void LocalSocialSdk::initialize(std::function<void()> onComplete, std::function<void(bool)> onHide,
                                const std::string& authResponse) {
    (void)onHide;
    calls_.push_back("initialize:" + authResponse);
    initialized_ = !failInit_;
    if (onComplete) onComplete();
}

}  // namespace engine
