#pragma once
// Maps the "type" of a component in a scene file to a factory. The engine registers its own
// components; each game folder has a register function that lists its behaviours.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Registry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    /// A registry holding the engine's own components (colliders, widgets, renderers...).
    Registry();

    template <class T>
    void add() {
        add(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void add(const std::string& typeName, Factory factory);
    bool has(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    /// nullptr for an unknown type.
    std::unique_ptr<Component> create(const std::string& typeName) const;
    std::vector<std::string> typeNames() const;

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
