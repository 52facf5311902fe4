#pragma once
// The state dump: every object (path, name, tag, active, position, z angle, scale) and every
// behaviour's reflected fields (references as paths), as JSON.
#include <nlohmann/json.hpp>

namespace engine {

class Scene;

nlohmann::json dumpScene(const Scene& scene);

}  // namespace engine
