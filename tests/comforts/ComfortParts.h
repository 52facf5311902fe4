#pragma once
// Helpers for the comfort tests (settings, speed, hints, the tank's ring).
#include <string>

#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace comfort_test {

/// The object at `path` from a root, shown or hidden (Scene::find sees shown ones only).
inline engine::GameObject& objectAt(engine::Scene& scene, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (const auto& r : scene.roots()) {
        if (r->name() != root) continue;
        if (slash == std::string::npos) return *r;
        if (engine::GameObject* found = r->child(path.substr(slash + 1))) return *found;
    }
    throw engine::MissingReference("no object " + path);
}

}  // namespace comfort_test
