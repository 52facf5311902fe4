/*
 * Resolves object handles and aims behaviour handles, both through the life record an object
 * shares with them.
 */
#include "engine/Handle.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

GameObject& ObjectRef::get() const {
    if (!valid()) throw MissingReference("empty object reference");
    return *life_->object;
}

bool ComponentRefBase::assign(Component* c) {
    if (c == nullptr) {
        reset();
        return true;
    }
    // A wrong type leaves the previous target in place.
    if (!accepts(*c)) return false;
    // An unattached behaviour gets an empty owner, so the handle stays invalid although assign
    // returns true.
    owner_ = c->attached() ? c->object().ref() : ObjectRef();
    component_ = c;
    return true;
}

}  // namespace engine
