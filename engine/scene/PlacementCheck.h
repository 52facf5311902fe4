#pragma once
// Refuses, once a scene is built, a placement the physics world could not take: an object
// whose world position, rotation or scale (its parents' placements multiplied in) is not
// finite or lies beyond engine/physics/PhysicsLimits.h, or a collider whose size, offset or
// radius times that scale is. Templates are checked from their own root, as cloning places
// them at run time.
#include <unordered_map>

#include "engine/scene/JsonDocument.h"

namespace engine {

class GameObject;
class Scene;

class PlacementCheck {
  public:
    /// Where `obj` was written, for the message.
    void note(const GameObject& obj, const JsonDocument& doc, const Json& node);
    /// Throws SceneError at the first object (in build order of roots, then depth first)
    /// whose placement is refused.
    void check(const Scene& scene) const;

  private:
    struct Written {
        const JsonDocument* doc;
        const Json* node;
    };
    void checkTree(const GameObject& obj) const;
    [[noreturn]] void fail(const GameObject& obj, const char* field, const char* problem) const;

    std::unordered_map<const GameObject*, Written> written_;
};

}  // namespace engine
