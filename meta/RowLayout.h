#pragma once
// Keeps the active children of its object in a centred row: the n shown children stand
// `spacing` apart along the local x axis, centred on the object, in hierarchy order; their y
// and z stay as the scene gave them. Inactive children keep their places. It lays out on every
// frame tick (also at time scale 0), so a child shown during a frame is placed by the next one.
// The card pick uses it so that the three cards drawn from the candidates always sit side by
// side, whichever three they are.
#include "engine/Component.h"
#include "engine/Reflect.h"

namespace meta {

class RowLayout : public engine::Component {
    ENGINE_COMPONENT(RowLayout)
  public:
    /// Distance between the centres of two neighbours, in the parent's units (reference
    /// pixels on a screen canvas) (designer).
    float spacing = 100;

    void reflect(engine::FieldVisitor& f) override { f.field("spacing", spacing); }

    void onFrame() override;
};

}  // namespace meta
