#pragma once
// A scene's files read and parsed once, for a program that builds the same scene again and
// again (every reload): a build from memory makes exactly what reading the files again would
// (a build depends on nothing but the files and the registry), without reading or parsing
// them.
#include "engine/Registry.h"
#include "engine/scene/SceneSources.h"

namespace engine {

class Scene;

class ParsedScene {
  public:
    ParsedScene(const Registry& registry, SceneSources sources);

    /// Fills `scene`, which must hold nothing yet. Throws SceneError and leaves `scene` half
    /// built, for the caller to discard (World::loadScene does).
    void build(Scene& scene) const;
    const SceneSources& sources() const { return sources_; }

  private:
    const Registry& registry_;
    SceneSources sources_;
};

}  // namespace engine
