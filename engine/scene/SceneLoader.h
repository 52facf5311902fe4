#pragma once
// Scene files: assets/scenes/*.json, JSON with comments. The format is described in
// assets/scenes/README.md. A broken file is refused as a whole with file:line:column, the
// object path, the field and what was expected.
#include <string>

#include "engine/Errors.h"
#include "engine/Registry.h"
#include "engine/scene/ParsedScene.h"

namespace engine {

class Scene;

class SceneError : public EngineError {
  public:
    SceneError(std::string file, int line, int column, std::string objectPath, std::string field,
               std::string problem);
    std::string file, objectPath, fieldName, problem;
    int line = 0, column = 0;
};

class SceneLoader {
  public:
    /// `assetsRoot` is the assets folder; scene names resolve to assetsRoot/scenes/NAME.json,
    /// and no path in a scene file may leave assetsRoot.
    SceneLoader(const Registry& registry, std::string assetsRoot);

    /// Fills `scene`, which must be new, from the file (by path), in one build. Throws
    /// SceneError; `scene` is then half-built and is only fit to be discarded (the World
    /// never starts it, and keeps running the scene it had).
    void loadFile(Scene& scene, const std::string& path) const;
    /// Fills `scene` from JSON text (tests); `fileName` names it in errors.
    void loadText(Scene& scene, const std::string& text,
                  const std::string& fileName = "<inline>") const;
    /// Reads and parses the file (by path) and its includes once, for builds to come, each of
    /// them the scene loadFile() would make (but left half-built by a broken file, for the
    /// caller to discard). Throws SceneError.
    ParsedScene parseFile(const std::string& path) const;
    /// The file a scene name stands for.
    std::string pathForScene(const std::string& name) const;

  private:
    const Registry& registry_;
    std::string assetsRoot_;
};

}  // namespace engine
