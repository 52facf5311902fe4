/*
 * The first frame hooks Switch to the button; since hiding runs before showing, an object in both
 * lists ends up active.
 */
#include "meta/ClickSwitch.h"

#include "engine/Bind.h"
#include "engine/GameObject.h"

namespace meta {

void ClickSwitch::reflect(engine::FieldVisitor& f) {
    f.field("button", button);
    f.field("hide", hide);
    f.field("show", show);
}

void ClickSwitch::onFirstFrame() {
    button->addListener(engine::bindMethod(*this, &ClickSwitch::Switch));
}

void ClickSwitch::Switch() {
    for (const engine::ObjectRef& target : hide)
        target->setActive(false);
    for (const engine::ObjectRef& target : show)
        target->setActive(true);
}

}  // namespace meta
