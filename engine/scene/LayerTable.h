#pragma once
// The physics layers a scene names. "Default" is always layer 0; the layers listed in the
// scene file and its includes follow in the order they first appear.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneSources.h"

namespace engine {

class PhysicsWorld;

class LayerTable {
  public:
    /// Collects "layers" and "layerPairsApart" of every file. Throws SceneError.
    explicit LayerTable(const SceneSources& sources);

    /// The layer's index, or -1.
    int indexOf(const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }
    /// "Default, Enemy, ..." for messages.
    std::string listed() const;
    /// Names the layers in `physics` and keeps the listed pairs apart.
    void applyTo(PhysicsWorld& physics) const;

  private:
    void addLayers(const JsonDocument& doc);
    void addPairs(const JsonDocument& doc);

    std::vector<std::string> names_{"Default"};
    std::vector<std::pair<int, int>> apart_;
};

}  // namespace engine
