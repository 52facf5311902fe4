#pragma once
// Makes Play the obvious next tap on the menu after a won battle: while the last battle ended
// in victory, Play swells gently and back, over and over, while it can be pressed. The victory
// screen coming up remembers the win, the defeat screen or a press on Play forgets it; the
// memory is a preference, so it outlives the reload that brings the menu back. Display only:
// Play's listeners, the stored battle number and the analytics stay as they are.
//
// Sits on an object that stays active through the battle, so it sees both end screens.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace comforts {

class PlayNudge : public engine::Component {
    ENGINE_COMPONENT(PlayNudge)
  public:
    engine::Ref<engine::Button> play;
    engine::ObjectRef victory;
    engine::ObjectRef defeat;
    /// Seconds of unscaled time for one swell and back, from the menu's first frame.
    float period = 1.4f;
    /// The largest swell, as a share of Play's size.
    float swell = 0.07f;

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;

    /// Whether the last battle ended in victory (and Play has not been pressed since).
    bool afterVictory() const;

    /// Play's click: the win is no longer the last thing that happened.
    void Forget() { remember(false); }

  private:
    void remember(bool won);
    /// Play's scale now: its own, times the swell of this moment while it nudges.
    engine::Vec3 scaleNow() const;

    engine::Vec3 restingScale_{1, 1, 1};
    /// Unscaled time of the menu's first frame: the swell starts from rest there.
    double shownAt_ = 0;
};

}  // namespace comforts
