/*
 * Walks the templates and then the scene's roots, depth first, and tests world placements and
 * scaled collider shapes against the physics limits. note() is called while the tree is being
 * built and check() once it is complete, because a world value depends on the object's ancestors.
 * written_ holds plain pointers, so the objects, documents and nodes must still exist when check()
 * runs.
 */
#include "engine/scene/PlacementCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

void PlacementCheck::note(const GameObject& obj, const JsonDocument& doc, const Json& node) {
    written_[&obj] = Written{&doc, &node};
}

void PlacementCheck::check(const Scene& scene) const {
    for (const auto& root : scene.templates())
        checkTree(*root);
    for (const auto& root : scene.roots())
        checkTree(*root);
}

void PlacementCheck::checkTree(const GameObject& obj) const {
    using physics_limits::sane;
    const Vec3 position = obj.position();
    const Vec3 scale = obj.lossyScale();
    if (!sane(position)) fail(obj, "position", "the world position is not finite or too far out");
    if (!sane(obj.rotation())) fail(obj, "rotation", "the world rotation is not finite");
    if (!sane(scale)) fail(obj, "scale", "the world scale is not finite or too large");
    const Vec2 scale2{scale.x, scale.y};
    for (const auto& c : obj.components()) {
        const auto* collider = dynamic_cast<const Collider*>(c.get());
        if (!collider) continue;
        const auto* box = dynamic_cast<const BoxCollider*>(collider);
        const auto* circle = dynamic_cast<const CircleCollider*>(collider);
        // A box of size 2 by 4 under scale (3, 0.5) has half extents (3, 1). For other colliders
        // this stays zero.
        const Vec2 half =
            box ? Vec2{box->size().x * scale.x, box->size().y * scale.y} * 0.5f : Vec2{};
        // A circle grows by the larger axis, and fabs lets a mirrored scale count: radius 0.5
        // under scale (-3, 2) becomes 1.5.
        const float radius =
            circle ? circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y)) : 0;
        const Vec2 centre{collider->offset().x * scale2.x, collider->offset().y * scale2.y};
        if (const char* problem =
                physics_limits::problemWith(position.xy(), 0, centre, half, radius))
            fail(obj, c->typeName(), problem);
    }
    for (const auto& child : obj.children())
        checkTree(*child);
}

void PlacementCheck::fail(const GameObject& obj, const char* field, const char* problem) const {
    // Objects made by an instance's template tree share the instance's written node.
    for (const GameObject* at = &obj; at; at = at->parent())
        if (const auto it = written_.find(at); it != written_.end())
            it->second.doc->fail(*it->second.node, writtenPath(obj), field, problem);
    // Reached when neither the object nor an ancestor was noted, so there is no file position to
    // give.
    throw SceneError("", 0, 0, obj.path(), field, problem);
}

}  // namespace engine
