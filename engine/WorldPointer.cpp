// The pointer step of the frame: a press goes to the topmost button of a screen canvas, or,
// when no button is under it, to the collider under it in the world. The release goes to
// whatever the press went to. A button that has only just appeared swallows the press without
// taking it, and a release clicks nothing when a button appeared after its press: a tap aimed
// at the previous screen never lands on the one that replaced it.
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

bool contains(const Aabb& box, Vec2 p) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y;
}

/// A button the pointer can reach: active, with a rectangle that holds the canvas point.
Button* reachableButton(const GameObject& o, Vec2 canvasPoint) {
    if (!o.activeInScene()) return nullptr;
    auto* button = o.get<Button>();
    auto* rect = o.get<UiRect>();
    return button && rect && contains(rect->bounds(), canvasPoint) ? button : nullptr;
}

/// The last reachable button of a widget tree in drawing order (later draws on top).
void lastButtonIn(const GameObject& o, Vec2 canvasPoint, Button*& found) {
    if (!o.activeInScene()) return;
    if (Button* b = reachableButton(o, canvasPoint)) found = b;
    for (auto& child : o.children())
        lastButtonIn(*child, canvasPoint, found);
}

struct CanvasHit {
    Button* button = nullptr;
    int sortOrder = 0;
};

/// Finds the screen canvases under `o` and keeps the topmost button hit: a higher canvas
/// sort order wins, then the later canvas in the hierarchy.
void topButtonUnder(const GameObject& o, Vec2 canvasPoint, CanvasHit& best) {
    if (!o.activeInScene()) return;
    if (auto* canvas = o.get<Canvas>(); canvas && !canvas->worldSpace) {
        Button* found = nullptr;
        lastButtonIn(o, canvasPoint, found);
        if (found && (!best.button || canvas->sortOrder >= best.sortOrder))
            best = {found, canvas->sortOrder};
        return;
    }
    for (auto& child : o.children())
        topButtonUnder(*child, canvasPoint, best);
}

/// Runs `moment` on every behaviour of `o`, each under the failure convention.
template <class Moment>
void runOnBehaviours(World& world, GameObject& o, const char* name, Moment moment) {
    // A moment may add behaviours to the object; only those present now take part.
    std::vector<Component*> behaviours;
    for (auto& c : o.components())
        behaviours.push_back(c.get());
    ObjectRef ref = o.ref();
    for (Component* c : behaviours) {
        if (!ref.valid()) return;
        world.guarded(c, name, [&] { moment(*c); });
    }
}

}  // namespace

void World::runPointer() {
    if (!scene_) return;
    Vec2 screen = input_.pointerPosition();

    if (input_.pointerPressedThisFrame()) {
        if (auto* previous = pressedButton_.tryGet())
            if (auto* b = previous->get<Button>()) b->pressed = false;
        pressedButton_.reset();
        pointerTarget_.reset();
        pressFrame_ = time_.frameCount();

        CanvasHit hit;
        Vec2 canvasPoint = screenToCanvas(screen);
        for (auto& root : scene_->roots())
            topButtonUnder(*root, canvasPoint, hit);
        if (hit.button && hit.button->tooFreshFor(time_.unscaledTime())) {
            // Swallowed: it neither reaches the world under the button nor presses it.
        } else if (hit.button) {
            hit.button->pressed = true;
            pressedButton_ = hit.button->object().ref();
        } else if (Camera* camera = mainCamera()) {
            Vec2 point = camera->screenToWorld(screen).xy();
            if (Collider* c = scene_->physics().colliderAt(point)) {
                pointerTarget_ = c->object().ref();
                runOnBehaviours(*this, c->object(), "onPointerDown",
                                [](Component& b) { b.onPointerDown(); });
            }
        }
    }

    if (input_.pointerReleasedThisFrame()) {
        if (GameObject* target = pointerTarget_.tryGet(); target && target->activeInScene())
            runOnBehaviours(*this, *target, "onPointerUp", [](Component& b) { b.onPointerUp(); });
        pointerTarget_.reset();

        if (GameObject* o = pressedButton_.tryGet()) {
            if (auto* b = o->get<Button>()) {
                b->pressed = false;
                const bool screenChanged = lastButtonShownFrame_ >= pressFrame_;
                if (!screenChanged && o->activeInScene() && b->interactable &&
                    reachableButton(*o, screenToCanvas(screen)) == b)
                    guarded(b, "click", [b] { b->click(); });
            }
        }
        pressedButton_.reset();
    }
}

}  // namespace engine
