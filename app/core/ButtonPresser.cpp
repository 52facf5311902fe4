#include "app/core/ButtonPresser.h"

#include "app/core/SceneLook.h"
#include "engine/GameObject.h"

namespace app {

bool ButtonPresser::press(engine::World& world, engine::Button& button) {
    if (busy() || !look::pressable(&button)) return false;
    aimed_ = true;
    target_ = button.object().ref();
    targetPath_ = button.object().path();
    pressAt(world, look::screenPoint(world, button));
    return true;
}

bool ButtonPresser::touch(engine::World& world, engine::Vec2 screenPoint, std::string what) {
    if (busy()) return false;
    aimed_ = false;
    target_.reset();
    targetPath_ = std::move(what);
    pressAt(world, screenPoint);
    return true;
}

void ButtonPresser::pressAt(engine::World& world, engine::Vec2 screenPoint) {
    point_ = screenPoint;
    landed_ = false;
    world.input().setPointer(point_);
    world.input().pointerPress();
    phase_ = Phase::Pressing;
}

void ButtonPresser::afterFrame(engine::World& world) {
    switch (phase_) {
        case Phase::Idle:
            return;
        case Phase::Pressing: {
            // The engine marks the button it gave the press to; anything drawn over ours
            // would have been marked instead.
            const engine::GameObject* o = target_.tryGet();
            const engine::Button* b = o ? o->get<engine::Button>() : nullptr;
            landed_ = !aimed_ || (b && b->pressed);
            // A person's finger lifts where it pressed, even if the view moved meanwhile.
            world.input().setPointer(point_);
            world.input().pointerRelease();
            phase_ = Phase::Releasing;
            return;
        }
        case Phase::Releasing:
            target_.reset();
            phase_ = Phase::Idle;
            return;
    }
}

}  // namespace app
