#pragma once
// A stand-alone priced button: shows its price (white when the wallet can pay, red otherwise)
// and charges it on a click when the wallet can pay. It turns no wheel.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace meta {

class SpinButton : public engine::Component {
    ENGINE_COMPONENT(SpinButton)
  public:
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Text> priceText;
    /// Coins charged per click.
    int spinPrice = 0;

    void reflect(engine::FieldVisitor& f) override;

    /// Connects OnSpinButtonClicked to `spinButton`.
    void onFirstFrame() override;
    void onFrame() override;
    /// Charges `spinPrice` when the wallet can pay; otherwise nothing.
    void OnSpinButtonClicked();

  private:
    bool affordable() const;
};

}  // namespace meta
