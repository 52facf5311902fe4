#pragma once
// What a killed enemy pays into: experience toward the battle's level and coins into the
// wallet. Both live in folders above battle, so battle owns only this interface; the
// experience manager and the wallet register themselves here when they become their class's
// single instance. The handles go empty with their behaviour (a scene reload), so a death with
// nobody to pay stops at the payment, as reading any empty handle does.
#include "engine/Component.h"
#include "engine/Handle.h"

namespace battle {

class RewardSink : public engine::Component {
  public:
    static constexpr const char* kTypeName = "RewardSink";

    /// Where kills pay their experience.
    static inline engine::Ref<RewardSink> experience;
    /// Where kills pay their coins.
    static inline engine::Ref<RewardSink> coins;

    /// Takes `amount` from a killed enemy.
    virtual void receiveReward(int amount) = 0;
};

}  // namespace battle
