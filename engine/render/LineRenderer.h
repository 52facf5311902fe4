/*
 * Keeps the end points, width, colour and draw order of one line as plain data, and hands them by
 * name to a field visitor.
 */
#pragma once
// A two-point line in world space; shown while enabled.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class LineRenderer : public Component {
    ENGINE_COMPONENT(LineRenderer)
  public:
    Vec3 point0, point1;
    float width = 0.1f;
    Color color;
    int sortOrder = 0;

    // Index 0 sets point0; every other index, negative ones included, sets point1.
    void setPosition(int index, Vec3 p) { (index == 0 ? point0 : point1) = p; }

    void reflect(FieldVisitor& f) override {
        f.field("enabled", enabled_);
        f.field("point0", point0);
        f.field("point1", point1);
        f.field("width", width);
        f.field("color", color);
        f.field("sortOrder", sortOrder);
    }
};

}  // namespace engine
