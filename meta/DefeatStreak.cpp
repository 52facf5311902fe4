/*
 * Tells RetryRelief of a victory or a defeat on activation and, after a defeat, describes the next
 * attempt on the optional note.
 */
#include "meta/DefeatStreak.h"

#include <cmath>

namespace meta {

void DefeatStreak::reflect(engine::FieldVisitor& f) {
    f.field("relief", relief);
    f.field("note", note);
    f.field("victory", victory);
}

void DefeatStreak::onActivate() {
    if (victory) {
        relief->countVictory();
        return;
    }
    relief->countDefeat();
    // Read back after countDefeat, so the note covers the defeat just counted.
    if (note) note->text = noteFor(relief->storedDefeats());
}

std::string DefeatStreak::noteFor(int defeatsInARow) const {
    // A factor of 0.8 gives 20; a relief below half a percent rounds to 0 and leaves the note
    // empty.
    const long weaker = std::lround(100 * (1 - relief->hitPointsFactorFor(defeatsInARow)));
    if (weaker <= 0) return "";
    return "Next attempt: enemies have " + std::to_string(weaker) + "% fewer hit points";
}

}  // namespace meta
