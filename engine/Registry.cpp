/*
 * Fills a sorted map from type name to factory with the engine's own components first, then hands
 * out a newly made component, owned by the caller, for each name asked for.
 */
#include "engine/Registry.h"

#include "engine/Camera.h"
#include "engine/Errors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

// These names are taken before any caller can add its own, so a later behaviour that reuses one of
// them makes add throw.
Registry::Registry() {
    add<BoxCollider>();
    add<CircleCollider>();
    add<RigidBody>();
    add<Sprite>();
    add<LineRenderer>();
    add<ParticleEffect>();
    add<Canvas>();
    add<UiRect>();
    add<Image>();
    add<Text>();
    add<Button>();
    add<Slider>();
    add<Camera>();
}

void Registry::add(const std::string& typeName, Factory factory) {
    // Two behaviours under one name would make scene files mean whichever came last.
    if (!factories_.emplace(typeName, std::move(factory)).second)
        throw EngineError("Registry: the type name " + typeName + " is registered twice");
}

// The factory runs on every call, so two calls with one name give two separate components.
std::unique_ptr<Component> Registry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

// The names come out in ascending order, since the map is sorted by key, whatever the order of
// registration.
std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    for (const auto& entry : factories_)
        names.push_back(entry.first);
    return names;
}

}  // namespace engine
