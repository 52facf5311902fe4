#pragma once
// The end screens' part in RetryRelief: the defeat screen counts one more defeat in a row and
// says on `note` how much weaker the enemies of the next attempt will be; the victory screen
// ends the run of defeats.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"
#include "meta/RetryRelief.h"

namespace meta {

class DefeatStreak : public engine::Component {
    ENGINE_COMPONENT(DefeatStreak)
  public:
    engine::Ref<RetryRelief> relief;
    /// Optional: the defeat screen's line about the next attempt.
    engine::Ref<engine::Text> note;
    bool victory = false;

    void reflect(engine::FieldVisitor& f) override;
    void onActivate() override;

    /// "Next attempt: enemies have 20% fewer hit points", or empty when the relief takes nothing
    /// off.
    std::string noteFor(int defeatsInARow) const;
};

}  // namespace meta
