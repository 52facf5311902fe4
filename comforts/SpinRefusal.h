#pragma once
// A tap on the wheel's SPIN while it cannot spin says why, for a few seconds: not enough
// coins (with the price and the wallet), or the wheel still turning. The wheel itself stays as
// it is; this only listens to the button's refused taps.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"
#include "meta/WheelOfFortune.h"

namespace comforts {

class SpinRefusal : public engine::Component {
    ENGINE_COMPONENT(SpinRefusal)
  public:
    engine::Ref<meta::WheelOfFortune> wheel;
    /// Shown with the reason; starts hidden.
    engine::ObjectRef notice;
    engine::Ref<engine::Text> label;
    /// Seconds of unscaled frame time the notice stays up.
    float showSeconds = 2.5f;

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;

    /// The reason a spin cannot start now.
    std::string reason() const;
    void Explain();

  private:
    double shownAt_ = 0;
};

}  // namespace comforts
