#pragma once
// A stand-in for the experience manager and the wallet, which live above battle: it counts what
// kills pay and registers where a dying enemy pays.
#include "battle/RewardSink.h"
#include "engine/GameObject.h"

namespace battle_test {

class RewardCounter : public battle::RewardSink {
    ENGINE_COMPONENT(RewardCounter)
  public:
    int received = 0;
    void receiveReward(int amount) override { received += amount; }
};

/// Kills pay experience into one counter on `object` and coins into a second one.
inline void addRewardCounters(engine::GameObject& object) {
    battle::RewardSink::experience = &object.add<RewardCounter>();
    battle::RewardSink::coins = &object.add<RewardCounter>();
}

inline int received(const engine::Ref<battle::RewardSink>& sink) {
    return static_cast<RewardCounter&>(sink.get()).received;
}

}  // namespace battle_test
