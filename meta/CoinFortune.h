#pragma once
// The wheel's coin prize card: its OK button pays `rewardcoins` into the wallet (they count as
// earned too) and removes the card. The wheel shows `namecard` and `descard` on its segment.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace meta {

class CoinFortune : public engine::Component {
    ENGINE_COMPONENT(CoinFortune)
  public:
    /// Title and description of the prize's wheel segment (read by the wheel only).
    std::string namecard = "coins";
    std::string descard = "+100";
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Text> rewardText;
    int rewardcoins = 100;

    void reflect(engine::FieldVisitor& f) override;

    /// Connects Reward to `okButton` and shows `rewardcoins` on `rewardText`.
    void onFirstFrame() override;
    /// Pays `rewardcoins` through the wallet, then destroys the card's object.
    void Reward();
};

}  // namespace meta
