/*
 * Both buttons lead to one change, which reads the stored value, moves it, stores it, announces it
 * and redraws. Nothing is cached here, so the bar and label show what the store returns, clamped
 * to the bounds. The step and maxValue must not be zero, as both are divisors, and minValue must
 * not exceed maxValue.
 */
#include "comforts/PreferenceStepper.h"

#include <algorithm>
#include <cmath>

#include "comforts/ComfortEvents.h"
#include "engine/Bind.h"
#include "engine/World.h"

namespace comforts {

void PreferenceStepper::reflect(engine::FieldVisitor& f) {
    f.field("key", key);
    f.field("defaultValue", defaultValue);
    f.field("step", step);
    f.field("minValue", minValue);
    f.field("maxValue", maxValue);
    f.field("down", down);
    f.field("up", up);
    f.field("bar", bar);
    f.field("label", label);
    f.field("changedEvent", changedEvent);
}

float PreferenceStepper::value() const {
    return std::clamp(world().preferences().getFloat(key, defaultValue), minValue, maxValue);
}

void PreferenceStepper::onActivate() {
    show();
}

void PreferenceStepper::onFirstFrame() {
    down->addListener(engine::bindMethod(*this, &PreferenceStepper::StepDown));
    up->addListener(engine::bindMethod(*this, &PreferenceStepper::StepUp));
}

void PreferenceStepper::StepDown() {
    change(-step);
}

void PreferenceStepper::StepUp() {
    change(step);
}

void PreferenceStepper::change(float by) {
    // Whole steps from the bottom, so ten clicks of 0.1 land on 1 and not on 0.9999999.
    const float steps = std::round((value() + by - minValue) / step);
    // From 0.8 a step up of 0.1 gives 9 steps, so 0.9; from 1 it gives 11 steps, cut back to 1.
    const float next = std::clamp(minValue + steps * step, minValue, maxValue);
    world().preferences().setFloat(key, next);
    // Posted after the store, so a listener that reads the preference finds the new value.
    if (!changedEvent.empty()) world().events().post(PreferenceChanged{changedEvent});
    show();
}

void PreferenceStepper::show() {
    const float v = value();
    if (engine::Slider* slider = bar.tryGet()) {
        // The bounds go in before the value, so the value is set against this row's range.
        slider->minValue = minValue;
        slider->setMaxValue(maxValue);
        slider->setValue(v);
    }
    if (engine::Text* text = label.tryGet())
        text->text = std::to_string(static_cast<int>(std::lround(v / maxValue * 100))) + "%";
}

}  // namespace comforts
