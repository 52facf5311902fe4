/*
 * Turns the layer names written in a scene's files into indices and the listed name pairs into
 * index pairs, then hands both to the physics world. A layer's index is its position in names_,
 * which is only ever appended to, so the indices held in apart_ stay right. Construction does all
 * the reading and refusing; applyTo() just passes the result on.
 */
#include "engine/scene/LayerTable.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

LayerTable::LayerTable(const SceneSources& sources) {
    for (const SceneFile& file : sources.files())
        addLayers(*file.doc);
    // Pairs may name layers that another file lists, so they come once every layer is known.
    for (const SceneFile& file : sources.files())
        addPairs(*file.doc);
}

void LayerTable::addLayers(const JsonDocument& doc) {
    const auto it = doc.root().find("layers");
    if (it == doc.root().end()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        const std::string field = "layers[" + std::to_string(i) + "]";
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            doc.fail(entry, "", field, "expected a layer name");
        const std::string& name = entry.get_ref<const std::string&>();
        // A name listed before, in this file or an earlier one, keeps its first index. "Default"
        // is found here too, as names_ starts with it.
        if (indexOf(name) >= 0) continue;
        // Tested after the duplicate check, so repeating a known name is accepted even when the
        // table is full. "Default" takes one of the kMaxLayers places.
        if (names_.size() == static_cast<std::size_t>(PhysicsWorld::kMaxLayers))
            doc.fail(entry, "", field,
                     "more than " + std::to_string(PhysicsWorld::kMaxLayers) + " layers");
        names_.push_back(name);
    }
}

void LayerTable::addPairs(const JsonDocument& doc) {
    const auto it = doc.root().find("layerPairsApart");
    if (it == doc.root().end()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& pair = (*it)[i];
        const std::string field = "layerPairsApart[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            doc.fail(pair, "", field, "expected a pair of layer names [\"A\", \"B\"]");
        int layers[2];
        for (int side = 0; side < 2; ++side) {
            layers[side] = indexOf(pair[side].get<std::string>());
            if (layers[side] < 0)
                doc.fail(pair[side], "", field,
                         "unknown layer \"" + pair[side].get<std::string>() +
                             "\" (layers: " + listed() + ")");
        }
        // With "Enemy" as the first listed layer, ["Default", "Enemy"] is stored as (0, 1).
        apart_.emplace_back(layers[0], layers[1]);
    }
}

int LayerTable::indexOf(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string LayerTable::listed() const {
    std::string out;
    for (const std::string& n : names_)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

void LayerTable::applyTo(PhysicsWorld& physics) const {
    physics.setLayerNames(names_);
    for (const auto& [a, b] : apart_)
        physics.setLayersMeet(a, b, false);
}

}  // namespace engine
