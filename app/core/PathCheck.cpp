#include "app/core/PathCheck.h"

#include <unistd.h>

#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string problemWithInput(const std::string& option, const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return option + " " + path + ": no such file";
    if (fs::is_directory(status)) return option + " " + path + ": a folder, not a file";
    if (::access(path.c_str(), R_OK) != 0) return option + " " + path + ": cannot be read";
    return {};
}

/// `folderMadeLater`: the folder is made by the run itself (the save's, for the files beside
/// it), so a missing one is no fault.
std::string problemWithOutput(const std::string& option, const std::string& path,
                              bool folderMadeLater = false) {
    if (path.empty()) return {};
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return option + " " + path + ": a folder, not a file";
    if (fs::exists(status))
        return ::access(path.c_str(), W_OK) == 0 ? "" : option + " " + path + ": cannot be written";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::exists(folderStatus))
        return folderMadeLater
                   ? ""
                   : option + " " + path + ": the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folderStatus))
        return option + " " + path + ": " + folder.string() + " is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return option + " " + path + ": the folder " + folder.string() + " cannot be written";
    return {};
}

}  // namespace

std::string checkPaths(const Options& o) {
    // The window's default log and the default analytics file lie in the save's folder, which
    // a first start has yet to make.
    const auto besideSave = [&o](const std::string& path) {
        return fs::path(path).parent_path() == fs::path(o.savePath).parent_path();
    };
    for (const std::string& problem :
         {problemWithInput("--scene", o.scenePath), problemWithInput("--replay", o.replayPath),
          problemWithOutput("--record", o.recordPath), problemWithOutput("--dump", o.dumpPath),
          problemWithOutput("--log", o.logPath, besideSave(o.logPath)),
          problemWithOutput("--analytics", o.analyticsPath, besideSave(o.analyticsPath))})
        if (!problem.empty()) return problem;
    return {};
}

}  // namespace app
