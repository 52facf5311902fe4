/*
 * Flattens the scene tree into three lists (field pieces, world canvases, screen canvases) and
 * searches them from the back to find what a press meets. A rebuild walks the tree from each root
 * twice, once for field pieces and once for canvases, then sorts each list stably so that the walk
 * order settles ties. The lists hold plain pointers into the scene, so a rebuild or clear must
 * come before any use that follows the destruction of something they name.
 */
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
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

/// Whether `c` is a piece of the play field; its kind goes to `piece`, its sort order to
/// `sortOrder`.
bool asFieldPiece(Component& c, DrawOrder::FieldPiece& piece, int& sortOrder) {
    // Set before the kind is known; on a false return the caller drops the half-filled piece.
    piece.component = &c;
    if (auto* s = dynamic_cast<const Sprite*>(&c)) {
        piece.sprite = s;
        sortOrder = s->sortOrder;
    } else if (auto* l = dynamic_cast<const LineRenderer*>(&c)) {
        piece.line = l;
        sortOrder = l->sortOrder;
    } else if (auto* p = dynamic_cast<const ParticleEffect*>(&c)) {
        piece.particles = p;
        sortOrder = p->sortOrder;
    } else {
        return false;
    }
    return true;
}

/// Every slider's fill under `object`, shown or not: the slider paints it, the widget does not.
void collectSliderFills(const GameObject& object, std::set<const Image*>& out) {
    for (const auto& c : object.components())
        if (auto* slider = dynamic_cast<const Slider*>(c.get()))
            if (auto* fill = slider->fill.tryGet()) out.insert(fill);
    for (const auto& child : object.children())
        collectSliderFills(*child, out);
}

// Keeps component order, so an Image followed by a Slider on one object paints the image first and
// the slider over it.
std::vector<DrawOrder::Paint> paintsOf(const GameObject& object,
                                       const std::set<const Image*>& sliderFills) {
    std::vector<DrawOrder::Paint> paints;
    for (const auto& c : object.components()) {
        if (auto* image = dynamic_cast<const Image*>(c.get())) {
            if (!sliderFills.count(image)) paints.push_back({image, nullptr});
        } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
            paints.push_back({nullptr, slider});
        }
    }
    return paints;
}

template <class Layer>
void sortBySortOrder(std::vector<Layer>& layers) {
    // Stability matters: canvases collected with orders 5, 0, 5 become 0, 5, 5, and the first 5
    // stays below the second.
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
    // The sort order travels beside each piece only until the sort is done; field_ keeps the
    // pieces alone.
    std::vector<std::pair<int, FieldPiece>> pieces;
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

void DrawOrder::collectField(GameObject& object, std::vector<std::pair<int, FieldPiece>>& pieces) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInScene()) return;
    for (const auto& c : object.components()) {
        int sortOrder = 0;
        FieldPiece piece{};
        if (c->enabled() && asFieldPiece(*c, piece, sortOrder))
            pieces.emplace_back(sortOrder, piece);
    }
    for (const auto& child : object.children())
        collectField(*child, pieces);
}

void DrawOrder::collectCanvases(GameObject& object) {
    if (!object.activeInScene()) return;
    // A disabled canvas does not end the walk: its children are still searched, and an enabled
    // canvas among them gets a layer of its own.
    if (auto* canvas = object.get<Canvas>(); canvas && canvas->enabled()) {
        CanvasLayer layer{canvas, {}};
        std::set<const Image*> sliderFills;
        // Gathered over the whole tree before any widget is made, since a fill may sit on an
        // object visited before or after its slider.
        collectSliderFills(object, sliderFills);
        std::vector<Presser> pressers;
        collectWidgets(object, sliderFills, pressers, layer.widgets);
        (canvas->worldSpace ? worldCanvases_ : screenCanvases_).push_back(std::move(layer));
        // The widgets of nested canvases are already in this layer; walking on would list them a
        // second time.
        return;
    }
    for (const auto& child : object.children())
        collectCanvases(*child);
}

// `pressers` serves as a stack of the buttons on the current path, and each widget copies it as it
// stands. With button A above button B above a label, the label gets A, B, while a later sibling
// of B gets only A.
void DrawOrder::collectWidgets(GameObject& object, const std::set<const Image*>& sliderFills,
                               std::vector<Presser>& pressers, std::vector<Widget>& widgets) {
    if (!object.activeInScene()) return;
    auto* rect = object.get<UiRect>();
    auto* button = object.get<Button>();
    if (button) pressers.push_back({button, rect});
    if (rect)
        widgets.push_back({&object, rect, button, object.get<Text>(), object.get<Image>(),
                           paintsOf(object, sliderFills), pressers});
    for (const auto& child : object.children())
        collectWidgets(*child, sliderFills, pressers, widgets);
    // The early return for inactive objects comes before the push, so pushes and pops stay paired.
    if (button) pressers.pop_back();
}

Button* DrawOrder::topButtonAt(Vec2 canvasPoint) const {
    for (auto layer = screenCanvases_.rbegin(); layer != screenCanvases_.rend(); ++layer) {
        // `rect` needs no null check, because only objects with a UiRect become widgets.
        for (auto w = layer->widgets.rbegin(); w != layer->widgets.rend(); ++w)
            if (w->button && w->rect->bounds().contains(canvasPoint)) return w->button;
    }
    return nullptr;
}

// With candidates X, Y, Z and a field drawing Y then X, the answer is X: Z draws nothing, so it
// loses despite being last.
Collider* DrawOrder::topCollider(const std::vector<Collider*>& candidates) const {
    if (candidates.empty()) return nullptr;
    // From the top of the field down: the first piece drawn by a candidate's object. A press
    // is rare and meets few colliders, so the field is walked only then.
    for (auto piece = field_.rbegin(); piece != field_.rend(); ++piece) {
        const GameObject* drawer = &piece->component->object();
        for (auto c = candidates.rbegin(); c != candidates.rend(); ++c)
            if (&(*c)->object() == drawer) return *c;
    }
    // Reached only when no candidate's object has a piece on the field.
    return candidates.back();
}

}  // namespace engine
