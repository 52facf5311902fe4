/*
 * Lets the pointer carry an object between fixed places. Pressing only sets a flag; the frame tick
 * does the moving while the flag is set, and releasing clears it and picks the resting place. The
 * first frame fills the slot list and the home position that a release later reads.
 */
#include "battle/DragAndDrop.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

namespace {

constexpr float kSnapDistance = 0.5f;

}  // namespace

void DragAndDrop::reflect(engine::FieldVisitor& f) {
    f.field("isDragging", isDragging);
    f.field("originalPosition", originalPosition);
    f.field("slots", slots);
}

// Nothing keeps slots exclusive: two objects may start on the same one.
void DragAndDrop::onFirstFrame() {
    // Slot names count from 1 and list entries from 0, so "Slot1" lands in entry 0 and "Slot4" in
    // entry 3.
    for (int i = 1; i <= kSlotCount; ++i)
        engine::at(slots, i - 1, "slots") = scene().require("Slot" + std::to_string(i)).ref();
    const int s = world().random().range(0, kSlotCount);
    const engine::Vec3 start = engine::at(slots, s, "slots")->position();
    object().setPosition(start);
    originalPosition = start.xy();
}

void DragAndDrop::onPointerDown() {
    isDragging = true;
}

void DragAndDrop::onFrame() {
    if (isDragging) FollowPointer();
}

void DragAndDrop::FollowPointer() {
    const engine::Camera* camera = world().mainCamera();
    if (!camera) throw engine::MissingReference("no main camera to follow the pointer");
    const engine::Vec3 p = camera->screenToWorld(world().input().pointerPosition());
    const engine::Vec3 own = object().position();
    // Along the object's own axes: for an unrotated object this puts it under the pointer and
    // keeps its z.
    object().translateLocal({p.x - own.x, p.y - own.y, 0});
}

void DragAndDrop::onPointerUp() {
    isDragging = false;
    for (const engine::ObjectRef& slot : slots) {
        const engine::Vec3 slotPosition = slot->position();
        // The test is strict, so a slot exactly 0.5 away does not catch the object. List order
        // decides, even when a later slot is nearer.
        if (engine::planarDistance(slotPosition, object().position()) < kSnapDistance) {
            object().setPosition(slotPosition);
            return;
        }
    }
    object().setPosition({originalPosition.x, originalPosition.y, 0});
}

}  // namespace battle
