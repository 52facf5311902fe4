/*
 * The preference store holds the only copy of the choice: a click looks the stored value up in the
 * list, writes its successor and redraws the label from the store.
 */
#include "comforts/PreferenceChoice.h"

#include <algorithm>

#include "engine/Bind.h"
#include "engine/Errors.h"
#include "engine/World.h"

namespace comforts {

void PreferenceChoice::reflect(engine::FieldVisitor& f) {
    f.field("key", key);
    f.field("values", values);
    f.field("defaultValue", defaultValue);
    f.field("button", button);
    f.field("label", label);
    f.field("suffix", suffix);
    f.field("zeroText", zeroText);
}

int PreferenceChoice::value() const {
    return world().preferences().getInt(key, defaultValue);
}

void PreferenceChoice::onActivate() {
    show();
}

void PreferenceChoice::onFirstFrame() {
    button->addListener(engine::bindMethod(*this, &PreferenceChoice::Next));
}

// With 30, 60, 0 a stored 60 (index 1) leads to 0, and 0 (index 2) wraps to 30. The values must
// differ: the search stops at the first match, so a repeated value would loop back before later
// entries.
void PreferenceChoice::Next() {
    const auto at = std::find(values.begin(), values.end(), value());
    const long long count = static_cast<long long>(values.size());
    // A stored value that is not offered (an edited file) starts over at the first.
    const long long next = at == values.end() ? 0 : (at - values.begin() + 1) % count;
    world().preferences().setInt(key, engine::at(values, next, "values"));
    show();
}

void PreferenceChoice::show() {
    const int v = value();
    label->text = v == 0 ? zeroText : std::to_string(v) + suffix;
}

}  // namespace comforts
