#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

/// Whether `c` is a piece of the play field; its sort order goes to `sortOrder`.
bool fieldSortOrder(const Component& c, int& sortOrder) {
    if (auto* s = dynamic_cast<const Sprite*>(&c)) {
        sortOrder = s->sortOrder;
    } else if (auto* l = dynamic_cast<const LineRenderer*>(&c)) {
        sortOrder = l->sortOrder;
    } else if (auto* p = dynamic_cast<const ParticleEffect*>(&c)) {
        sortOrder = p->sortOrder;
    } else {
        return false;
    }
    return true;
}

template <class Layer>
void sortBySortOrder(std::vector<Layer>& layers) {
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.canvas->sortOrder < b.canvas->sortOrder;
    });
}

}  // namespace

void DrawOrder::clear() {
    field_.clear();
    worldCanvases_.clear();
    screenCanvases_.clear();
}

void DrawOrder::rebuild(const Scene& scene) {
    clear();
    std::vector<std::pair<int, Component*>> pieces;
    for (const auto& root : scene.roots()) {
        collectField(*root, pieces);
        collectCanvases(*root);
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    field_.reserve(pieces.size());
    for (const auto& [sortOrder, piece] : pieces)
        field_.push_back(piece);
    sortBySortOrder(worldCanvases_);
    sortBySortOrder(screenCanvases_);
}

void DrawOrder::collectField(GameObject& object, std::vector<std::pair<int, Component*>>& pieces) {
    if (!object.activeInScene()) return;
    for (const auto& c : object.components()) {
        int sortOrder = 0;
        if (c->enabled() && fieldSortOrder(*c, sortOrder)) pieces.emplace_back(sortOrder, c.get());
    }
    for (const auto& child : object.children())
        collectField(*child, pieces);
}

void DrawOrder::collectCanvases(GameObject& object) {
    if (!object.activeInScene()) return;
    if (auto* canvas = object.get<Canvas>(); canvas && canvas->enabled()) {
        CanvasLayer layer{canvas, {}};
        collectWidgets(object, layer.widgets);
        (canvas->worldSpace ? worldCanvases_ : screenCanvases_).push_back(std::move(layer));
        return;
    }
    for (const auto& child : object.children())
        collectCanvases(*child);
}

void DrawOrder::collectWidgets(GameObject& object, std::vector<GameObject*>& widgets) {
    if (!object.activeInScene()) return;
    if (object.get<UiRect>()) widgets.push_back(&object);
    for (const auto& child : object.children())
        collectWidgets(*child, widgets);
}

Button* DrawOrder::topButtonAt(Vec2 canvasPoint) const {
    for (auto layer = screenCanvases_.rbegin(); layer != screenCanvases_.rend(); ++layer) {
        for (auto w = layer->widgets.rbegin(); w != layer->widgets.rend(); ++w) {
            auto* button = (*w)->get<Button>();
            if (button && (*w)->require<UiRect>().bounds().contains(canvasPoint)) return button;
        }
    }
    return nullptr;
}

Collider* DrawOrder::topCollider(const std::vector<Collider*>& candidates) const {
    if (candidates.empty()) return nullptr;
    // From the top of the field down: the first piece drawn by a candidate's object. A press
    // is rare and meets few colliders, so the field is walked only then.
    for (auto piece = field_.rbegin(); piece != field_.rend(); ++piece) {
        const GameObject* drawer = &(*piece)->object();
        for (auto c = candidates.rbegin(); c != candidates.rend(); ++c)
            if (&(*c)->object() == drawer) return *c;
    }
    return candidates.back();
}

}  // namespace engine
