#pragma once
// The root of a widget tree. A screen canvas lays its widgets out in reference pixels
// (1080 x 1920, origin at the bottom-left) scaled to the window; a world canvas lays them out in
// world units at its own transform (an enemy's health bar).
#include "engine/Component.h"
#include "engine/Reflect.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    bool worldSpace = false;
    /// Draw order among canvases of the same kind; higher on top.
    int sortOrder = 0;

    void reflect(FieldVisitor& f) override {
        f.field("worldSpace", worldSpace);
        f.field("sortOrder", sortOrder);
    }
};

}  // namespace engine
