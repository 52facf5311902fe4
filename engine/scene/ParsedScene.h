#pragma once
// A scene's files read and parsed once, for a program that builds the same scene again and
// again (every reload). A build depends on nothing but the files and the registry, so the
// first build is kept, never started, and every build copies it: the copy is exactly what
// building from the files again would make, without reading, parsing or assembling them.
#include <memory>

#include "engine/Registry.h"
#include "engine/scene/SceneSources.h"

namespace engine {

class Scene;

class ParsedScene {
  public:
    ParsedScene(const Registry& registry, SceneSources sources);
    ParsedScene(ParsedScene&&);
    ~ParsedScene();

    /// Fills `scene`, which must hold nothing yet. Throws SceneError and leaves `scene`
    /// empty or half built, for the caller to discard (World::loadScene does).
    /// The kept build belongs to the World of the first `scene`: a ParsedScene goes before
    /// that World does.
    void build(Scene& scene) const;
    const SceneSources& sources() const { return sources_; }

  private:
    const Registry& registry_;
    SceneSources sources_;
    mutable std::unique_ptr<Scene> built_;
};

}  // namespace engine
