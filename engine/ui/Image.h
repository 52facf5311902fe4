#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

/// A coloured panel (rounded by `cornerRadius`) or, when `image` is set, a picture tinted by
/// `color`. Drawn over its object's UiRect.
class Image : public Component {
    ENGINE_COMPONENT(Image)
  public:
    Color color;
    std::string image;
    float cornerRadius = 0;

    void reflect(FieldVisitor& f) override {
        f.field("enabled", enabled_);
        f.field("color", color);
        f.field("image", image);
        f.field("cornerRadius", cornerRadius);
    }
};

}  // namespace engine
