/*
 * Keeps recordings in a folder beside the save: a rolling pair for the latest runs and separately
 * named copies. The rolling path is asked for before a run records, because the file already there
 * must be moved aside first. Failure comes back as an empty path plus a message.
 */
#include "app/core/ReplayFolder.h"

#include <ctime>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".shipguard-replay";

// Local time, with a hyphen instead of a clock's colon because the text goes into a file name.
std::string minuteNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M", &local);
    return text;
}

}  // namespace

std::string replaysFolder(const std::string& savePath) {
    return (fs::path(savePath).parent_path() / "replays").string();
}

std::string lastRunReplay(const std::string& savePath, std::string& problem) {
    const fs::path folder = replaysFolder(savePath);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        problem = folder.string() + ": no replay of this run: " + ec.message();
        return {};
    }
    const fs::path last = folder / (std::string("last") + kExtension);
    // The path is returned even if this rename fails, so the run can still be recorded.
    if (fs::exists(last, ec)) fs::rename(last, folder / (std::string("previous") + kExtension), ec);
    return last.string();
}

std::string keepReplay(const std::string& recording, const std::string& savePath, int battle,
                       engine::Log& log) {
    const fs::path folder = replaysFolder(savePath);
    const std::string name = minuteNow() + " battle " + std::to_string(battle);
    fs::path copy = folder / (name + kExtension);
    // A taken name is tried again with " (2)", then " (3)", until one is free.
    for (int n = 2; fs::exists(copy); ++n)
        copy = folder / (name + " (" + std::to_string(n) + ")" + kExtension);
    std::error_code ec;
    // Without an overwrite option, copy_file reports an error rather than replace an existing
    // file.
    fs::copy_file(recording, copy, ec);
    if (ec) {
        log.warn("the replay could not be saved to " + copy.string() + ": " + ec.message());
        return {};
    }
    log.info("replay saved to " + copy.string());
    return copy.string();
}

}  // namespace app
