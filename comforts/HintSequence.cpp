/*
 * Works as a state machine on step_, advanced by show(), which activates one bubble and restarts
 * its timer. Time counts only while the watched screen is up and nothing in the waiting list
 * covers it.
 */
#include "comforts/HintSequence.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace comforts {

void HintSequence::reflect(engine::FieldVisitor& f) {
    f.field("key", key);
    f.field("watch", watch);
    f.field("waitWhileShown", waitWhileShown);
    f.field("steps", steps);
    f.field("stepSeconds", stepSeconds);
}

bool HintSequence::waiting() const {
    return std::any_of(waitWhileShown.begin(), waitWhileShown.end(), [](const auto& o) {
        const engine::GameObject* shown = o.tryGet();
        return shown != nullptr && shown->activeInScene();
    });
}

void HintSequence::show(std::size_t step) {
    // A step equal to steps.size() matches no index, so every bubble is hidden and the sequence
    // ends.
    for (std::size_t i = 0; i < steps.size(); ++i)
        steps[i].get().setActive(i == step);
    step_ = int(step);
    shownFor_ = 0;
}

void HintSequence::onFrame() {
    // The cast keeps the comparison signed; against an unsigned size, -1 would count as past the
    // end.
    if (step_ >= int(steps.size())) return;
    if (step_ < 0) {
        if (!watch->activeInScene() || waiting() || world().preferences().getInt(key, 0) != 0)
            return;
        world().preferences().setInt(key, 1);
        show(0);
        return;
    }
    if (!watch->activeInScene()) {
        show(steps.size());  // the battle is over: the rest goes unshown
        return;
    }
    // Hidden, and held, while something else is up.
    const bool held = waiting();
    // Set on each frame, so the bubble returns with its elapsed time kept.
    steps[std::size_t(step_)].get().setActive(!held);
    if (held) return;
    shownFor_ += world().time().frameTime();
    if (shownFor_ >= stepSeconds) show(std::size_t(step_) + 1);
}

}  // namespace comforts
