#pragma once
// The rectangle of a widget, centred on its object's position: reference pixels on a screen
// canvas, world units on a world canvas. Widgets without one are not drawn or hit.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class UiRect : public Component {
    ENGINE_COMPONENT(UiRect)
  public:
    Vec2 size{100, 100};

    /// The rectangle in its canvas' space, scale included.
    Aabb bounds() const;

    void reflect(FieldVisitor& f) override { f.field("size", size); }
};

}  // namespace engine
