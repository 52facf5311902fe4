#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

/// A text label drawn in its object's UiRect.
class Text : public Component {
    ENGINE_COMPONENT(Text)
  public:
    std::string text;
    Color color;
    /// Reference pixels on a screen canvas, world units on a world canvas.
    float fontSize = 48;
    /// -1 left, 0 centre, 1 right.
    int align = 0;
    bool bold = false;

    void reflect(FieldVisitor& f) override {
        f.field("enabled", enabled_);
        f.field("text", text);
        f.field("color", color);
        f.field("fontSize", fontSize);
        f.field("align", align);
        f.field("bold", bold);
    }
};

}  // namespace engine
