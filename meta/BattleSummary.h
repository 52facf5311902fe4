#pragma once
// The figures of a finished battle on its end screen, written when the screen comes up: the
// battle, the wave reached or the hull left, the kills and the coins earned; on the defeat screen
// also one line of advice (a spin of the wheel for a permanent upgrade when the wallet can pay for
// one).
#include <string>

#include "battle/hpBase.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"
#include "meta/BattleTally.h"
#include "meta/LevelsManager.h"
#include "meta/WheelOfFortune.h"

namespace meta {

class BattleSummary : public engine::Component {
    ENGINE_COMPONENT(BattleSummary)
  public:
    engine::Ref<engine::Text> stats;
    /// Optional: the advice line (the defeat screen's).
    engine::Ref<engine::Text> advice;
    engine::Ref<LevelsManager> levels;
    engine::Ref<battle::hpBase> base;
    engine::Ref<WheelOfFortune> wheel;
    engine::Ref<BattleTally> tally;
    bool victory = false;

    void reflect(engine::FieldVisitor& f) override;
    void onActivate() override;

    /// "Battle 3 won · 31 kills · hull 62/100 · 40 coins" or "Battle 3 · reached wave 2 of 5 ·
    /// 12 kills · 40 coins".
    std::string statsLine() const;
    std::string adviceLine() const;

  private:
    std::string waveReached() const;
};

}  // namespace meta
