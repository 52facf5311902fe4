#pragma once
// Puts its object on one of the slots "Slot1".."Slot4" at random on its first frame, lets the
// pointer drag it while pressed on its collider, and on release snaps it to the first slot
// within 0.5 world units (x and y) or sends it back to its starting slot's x and y at z = 0.
// The object needs a collider so that pointer presses on it are reported.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace battle {

class DragAndDrop : public engine::Component {
    ENGINE_COMPONENT(DragAndDrop)
  public:
    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onPointerDown() override;
    void onFrame() override;
    void onPointerUp() override;

  private:
    static constexpr int kSlotCount = 4;

    bool isDragging = false;
    /// x and y of the slot the object started on; written on the first frame only.
    engine::Vec2 originalPosition;
    /// "Slot1".."Slot4", in that order.
    std::vector<engine::ObjectRef> slots = std::vector<engine::ObjectRef>(kSlotCount);

    void FollowPointer();
};

}  // namespace battle
