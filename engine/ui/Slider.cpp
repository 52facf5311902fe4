/*
 * setValue clamps into the range, and setMaxValue passes the held value through it again, so
 * lowering the maximum pulls the value down.
 */
#include "engine/ui/Slider.h"

namespace engine {

void Slider::setValue(float v) {
    if (v < minValue)
        v = minValue;
    else if (v > maxValue)
        v = maxValue;
    value_ = v;
}

void Slider::setMaxValue(float m) {
    maxValue = m;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

}  // namespace engine
