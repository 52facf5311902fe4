#pragma once
// A scene's files read and parsed once, for a program that builds the same scene again and
// again (every reload): a build from memory makes exactly what reading the files again would,
// without reading or parsing them. The first build goes into a scratch scene first, so that a
// broken file never leaves a real scene half-built; files that have built once build the same
// way every time (a build depends on nothing but the files and the registry), so later builds
// go straight into the real scene.
#include "engine/Registry.h"
#include "engine/scene/SceneSources.h"

namespace engine {

class Scene;

class ParsedScene {
  public:
    ParsedScene(const Registry& registry, SceneSources sources);

    /// Fills `scene`, which must hold nothing yet. Throws SceneError, on the first build only;
    /// `scene` is then left empty.
    void build(Scene& scene);

  private:
    const Registry& registry_;
    SceneSources sources_;
    bool builtOnce_ = false;
};

}  // namespace engine
