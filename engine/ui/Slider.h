#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Image.h"

namespace engine {

/// A bar from minValue to maxValue; the value is kept inside that range. Drawn as its own
/// Image (background) with a fill from the left in the colour of `fill` (or `fillColor`).
class Slider : public Component {
    ENGINE_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    Color backgroundColor{0.1f, 0.1f, 0.1f, 0.8f};
    Color fillColor{0.2f, 0.9f, 0.3f, 1};
    /// Optional: an Image whose colour the fill takes (a turret's gauge fill).
    Ref<Image> fill;

    float value() const { return value_; }
    void setValue(float v);
    void setMaxValue(float m);
    /// 0..1 along the bar.
    float normalizedValue() const;

    void reflect(FieldVisitor& f) override {
        f.field("minValue", minValue);
        f.field("maxValue", maxValue);
        f.field("value", value_);
        f.field("backgroundColor", backgroundColor);
        f.field("fillColor", fillColor);
        f.field("fill", fill);
    }

  private:
    float value_ = 0;
};

}  // namespace engine
