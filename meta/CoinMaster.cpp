/*
 * Keeps the coin balance in memory, writes it to the stored settings on each gain or spend, and
 * then refreshes the labels. Gains pass through AddCoins, which also raises the earned figure and
 * posts CoinsGained; aCoins takes coins away and posts nothing. onCreate has to load the stored
 * balance before either runs, because both store the in-memory count over the old value.
 */
#include "meta/CoinMaster.h"

#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Saturating.h"
#include "engine/World.h"
#include "meta/MetaEvents.h"
#include "progression/ProgressKeys.h"

namespace meta {

void CoinMaster::reflect(engine::FieldVisitor& f) {
    f.field("coinText", coinText);
    f.field("coinCount", coinCount);
    f.field("earned", earned);
    f.field("earned2", earned2);
    f.field("coinCountLv", coinCountLv);
}

void CoinMaster::onCreate() {
    // A second live wallet never takes over; the previous scene's wallet no longer counts.
    if (!instance) {
        instance = this;
        battle::RewardSink::coins = this;
    }
    coinCount = world().settings().getInt(progression::kCoinsKey, progression::kCoinsDefault);
    coinText->text = engine::formatInt(coinCount);
}

void CoinMaster::onFirstFrame() {
    coinCountLv = 0;
}

void CoinMaster::onFrame() {
    if (world().input().keyDown(engine::Key::Space)) AddCoins(100);
}

void CoinMaster::AddCoins(int amount) {
    coinCount = engine::saturatingAdd(coinCount, amount);
    coinCountLv = engine::saturatingAdd(coinCountLv, amount);
    storeCount();
    coinText->text = engine::formatInt(coinCount);
    earned->text = engine::formatInt(coinCountLv);
    earned2->text = engine::formatInt(coinCountLv);
    // Posted after the count is stored and the labels are written, so a listener finds the new
    // balance. The event carries the requested amount, even where saturation added less.
    world().events().post(CoinsGained{amount});
}

void CoinMaster::aCoins(int amount) {
    coinCount = engine::saturatingSub(coinCount, amount);
    storeCount();
    coinText->text = engine::formatInt(coinCount);
}

bool CoinMaster::CanAfford(int price) const {
    return coinCount >= price;
}

void CoinMaster::SomeMethod() {
    AddCoins(100);
}

// No flush: the count becomes durable with the next statistics flush.
void CoinMaster::storeCount() {
    world().settings().setInt(progression::kCoinsKey, coinCount);
}

}  // namespace meta
