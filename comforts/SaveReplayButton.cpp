/*
 * A press posts the request and locks the button; the next activation of the screen unlocks it and
 * restores the label.
 */
#include "comforts/SaveReplayButton.h"

#include "comforts/ComfortEvents.h"
#include "engine/Bind.h"
#include "engine/World.h"

namespace comforts {

void SaveReplayButton::reflect(engine::FieldVisitor& f) {
    f.field("button", button);
    f.field("label", label);
    f.field("askText", askText);
    f.field("savedText", savedText);
}

void SaveReplayButton::onActivate() {
    if (engine::Button* b = button.tryGet()) b->interactable = true;
    if (engine::Text* text = label.tryGet()) text->text = askText;
}

void SaveReplayButton::onFirstFrame() {
    button->addListener(engine::bindMethod(*this, &SaveReplayButton::Save));
}

void SaveReplayButton::Save() {
    world().events().post(ReplaySaveAsked{});
    // The label changes as soon as the request is posted, without waiting for an answer from
    // whoever handles it.
    button->interactable = false;
    if (engine::Text* text = label.tryGet()) text->text = savedText;
}

}  // namespace comforts
