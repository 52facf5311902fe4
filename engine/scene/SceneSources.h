#pragma once
// The files one scene is made of: the scene file itself and, recursively, every file it
// includes, each parsed once. Includes are written relative to the including file and must
// stay inside an allowed folder: the assets folder, and for a scene file that lies outside it
// (a test scene) that file's own folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/JsonDocument.h"

namespace engine {

struct SceneFile {
    std::unique_ptr<JsonDocument> doc;
    bool isMain = false;
};

class SceneSources {
  public:
    /// Reads the scene file at `path` and its includes. Throws SceneError.
    static SceneSources fromFile(const std::string& path, const std::string& assetsRoot);
    /// As fromFile, for text that stands for a file in assetsRoot/scenes (`fileName` is shown
    /// in errors).
    static SceneSources fromText(const std::string& text, const std::string& fileName,
                                 const std::string& assetsRoot);

    /// The scene file first, then the included files depth-first in the order written.
    const std::vector<SceneFile>& files() const { return files_; }

  private:
    using Path = std::filesystem::path;
    void add(std::unique_ptr<JsonDocument> doc, const Path& folder, const Path& shownFolder,
             bool isMain);
    void checkTopLevel(const JsonDocument& doc, bool isMain) const;
    void addIncludes(const JsonDocument& doc, const Path& folder, const Path& shownFolder);
    bool insideAllowedFolder(const Path& canonical) const;

    std::vector<SceneFile> files_;
    std::vector<Path> allowedFolders_;
    std::vector<Path> seen_;  // canonical paths of the files read so far
};

}  // namespace engine
