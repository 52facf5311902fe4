// The pointer step of the frame: a press goes to the topmost button of a screen canvas, or,
// when no button is under it, to the topmost collider under it in the world, both as the draw
// order has them (engine/render/DrawOrder.h). The release goes to whatever the press went to.
// A button that has only just appeared swallows the press without taking it, and a release
// clicks nothing when a button appeared after its press: a tap aimed at the previous screen
// never lands on the one that replaced it.
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

/// A button the pointer can reach: active, with a rectangle that holds the canvas point.
Button* reachableButton(const GameObject& o, Vec2 canvasPoint) {
    if (!o.activeInScene()) return nullptr;
    auto* button = o.get<Button>();
    auto* rect = o.get<UiRect>();
    return button && rect && rect->bounds().contains(canvasPoint) ? button : nullptr;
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

        // What the press meets is what the scene shows now, not at the last drawing.
        drawOrder_.rebuild(*scene_);
        Button* button = drawOrder_.topButtonAt(screenToCanvas(screen));
        if (button && button->tooFreshFor(time_.unscaledTime())) {
            // Swallowed: it neither reaches the world under the button nor presses it.
        } else if (button) {
            button->pressed = true;
            pressedButton_ = button->object().ref();
        } else if (Camera* camera = mainCamera()) {
            Vec2 point = camera->screenToWorld(screen).xy();
            if (Collider* c = drawOrder_.topCollider(scene_->physics().collidersAt(point))) {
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
                const bool tapped = !screenChanged && o->activeInScene() &&
                                    reachableButton(*o, screenToCanvas(screen)) == b;
                if (tapped && b->interactable)
                    guarded(b, "click", [b] { b->click(); });
                else if (tapped)
                    b->refuse();
            }
        }
        pressedButton_.reset();
    }
}

}  // namespace engine
