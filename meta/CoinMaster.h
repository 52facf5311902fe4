#pragma once
// The coin wallet: owns the player's coins, keeps them under "Coins" in the stored settings and
// shows them, together with the coins earned since the scene was loaded.
//
// Every other behaviour reaches the wallet through `CoinMaster::instance`; kills pay into it as
// battle::RewardSink::coins. Spenders test affordability with CanAfford() (equal is enough)
// before calling aCoins().
#include "battle/RewardSink.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace meta {

class CoinMaster : public battle::RewardSink {
    ENGINE_COMPONENT(CoinMaster)
  public:
    /// The single wallet. Empty until a wallet is created, and empty again once that wallet's
    /// object is destroyed (a scene reload), so the next scene's wallet takes its place.
    static inline engine::Ref<CoinMaster> instance;

    engine::Ref<engine::Text> coinText;
    /// Coins owned; replaced by the stored "Coins" value when the wallet is created.
    int coinCount = 0;
    engine::Ref<engine::Text> earned;
    engine::Ref<engine::Text> earned2;
    /// Coins gained since the wallet's first frame (kills, coin prizes, space bar).
    int coinCountLv = 0;

    void reflect(engine::FieldVisitor& f) override;

    void onCreate() override;
    void onFirstFrame() override;
    /// The space bar pays 100 coins per press.
    void onFrame() override;

    /// Adds `amount` to the count and to the earned figure, stores the count under "Coins",
    /// then shows the count on `coinText` and the earned figure on `earned` and `earned2`.
    /// Called by a dying enemy, the coin prize, the space bar and SomeMethod.
    void AddCoins(int amount);
    /// A killed enemy's coins.
    void receiveReward(int amount) override { AddCoins(amount); }
    /// Spends `amount`: the count drops, is stored and shown; the earned figure is untouched.
    /// Does not test the balance: callers pay only when CanAfford(amount).
    void aCoins(int amount);
    /// Whether `price` coins can be paid: `coinCount >= price`.
    bool CanAfford(int price) const;
    /// Adds 100 coins (a designer's shortcut; nothing in the game calls it).
    void SomeMethod();

  private:
    void storeCount();
};

}  // namespace meta
