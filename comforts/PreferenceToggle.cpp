/*
 * Keeps no state of its own: clicks and the label both go through isOn, which reads the preference
 * each time.
 */
#include "comforts/PreferenceToggle.h"

#include "engine/Bind.h"
#include "engine/World.h"

namespace comforts {

void PreferenceToggle::reflect(engine::FieldVisitor& f) {
    f.field("key", key);
    f.field("defaultValue", defaultValue);
    f.field("button", button);
    f.field("label", label);
    f.field("onText", onText);
    f.field("offText", offText);
}

// Any nonzero number counts as on, so a stored 5 shows onText and the next click writes 0.
bool PreferenceToggle::isOn() const {
    return world().preferences().getInt(key, defaultValue) != 0;
}

void PreferenceToggle::onActivate() {
    show();
}

void PreferenceToggle::onFirstFrame() {
    button->addListener(engine::bindMethod(*this, &PreferenceToggle::Toggle));
}

void PreferenceToggle::Toggle() {
    world().preferences().setInt(key, isOn() ? 0 : 1);
    show();
}

void PreferenceToggle::show() {
    label->text = isOn() ? onText : offText;
}

}  // namespace comforts
