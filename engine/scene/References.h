#pragma once
// Reference fields are written as paths while the objects they name may not exist yet (a
// later object, another file's template), so loading only notes what each one says; resolve()
// points them at their targets once the whole tree is built.
//
//   "Canvas/Target"     the scene object at that path from a root (inactive ones included)
//   "./Turret/Muzzle"   relative to the object holding the component; "." is that object and
//                       ".." its parent, never above the template or instance the text was
//                       written in
//   "@BulletGun"        the template named BulletGun; "@BulletGun/Muzzle" a part of it
//   null                empty
// A behaviour or widget reference takes the first component on the named object that the
// handle accepts.
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/JsonDocument.h"

namespace engine {

class Component;
class GameObject;
class Scene;

/// An object as scene files write it: "Canvas/Target", or "@Template/Part" for templates.
std::string writtenPath(const GameObject& object);

/// One reference as written: a path text or null.
struct WrittenRef {
    const JsonDocument* doc = nullptr;
    const Json* value = nullptr;
    std::string objectPath;  // for messages
    std::string field;       // for messages: "EnemySpawner.enemyPrefabs[1]"
    GameObject* holder = nullptr;
    /// Relative paths may not climb above this object (nullptr: the scene's roots).
    GameObject* bound = nullptr;
};

class References {
  public:
    /// Notes what a reference field (or every item of a reference list) was written as. A
    /// later note for the same field, from an instance's overrides, replaces it.
    void note(Component& component, const std::string& field, std::vector<WrittenRef> written);
    /// Points every noted field at its target. Throws SceneError for a path that finds
    /// nothing, passes through two objects of one name, or names an object without the
    /// behaviour the handle expects.
    void resolve(const Scene& scene) const;

  private:
    friend class ResolvingVisitor;
    using Key = std::pair<Component*, std::string>;
    std::map<Key, std::vector<WrittenRef>> noted_;
    std::vector<Component*> order_;  // in the order first noted, so errors come in file order
    std::unordered_set<Component*> known_;
};

}  // namespace engine
