/*
 * Sets up the wheel once on the first frame, then runs each spin as a chain: the click pays and
 * locks both buttons, a coroutine turns the disc and picks the stop, and the tween's completion
 * reads the angle back and hands out the prize. `objectList` ties the steps together, since
 * labels, stop and prize share its index. The battle button's `interactable` doubles as the
 * spinning flag that onFrame consults.
 */
#include "meta/WheelOfFortune.h"

#include <cmath>
#include <string>

#include "engine/Bind.h"
#include "engine/Errors.h"
#include "engine/Format.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "meta/MetaEvents.h"
#include "progression/CardsUpgrades.h"
#include "progression/ProgressKeys.h"
#include "progression/StoredBattle.h"

namespace meta {

namespace {
constexpr int kPrizesOnWheel = 8;
constexpr int kAnglePerItem = 45;
constexpr int kRaisedPriceFromBattle = 4;
constexpr float kRaisedPriceFactor = 2.5f;
constexpr float kSpinTurnsDegrees = -1800;  // five full turns
constexpr float kSpinSeconds = 3;
constexpr float kFinalTurnSeconds = 1;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGold{0.99607843f, 0.8352941f, 0.019607844f, 1};
constexpr engine::Color kOrange{0.99215686f, 0.36862746f, 0.019607844f, 1};
constexpr engine::Color kLightGrey{0.8980392f, 0.8980392f, 0.8980392f, 1};
}  // namespace

void WheelOfFortune::reflect(engine::FieldVisitor& f) {
    f.field("wheelSprite", wheelSprite);
    f.field("spinButton", spinButton);
    f.field("spinPrice", spinPrice);
    f.field("priceText", priceText);
    f.field("titleWheel", titleWheel);
    f.field("battleButton", battleButton);
    f.field("masterObjectList", masterObjectList);
    f.field("masterObjectList2", masterObjectList2);
    f.field("masterObjectList3", masterObjectList3);
    f.field("objectList", objectList);
    f.field("canvasTransform", canvasTransform);
    f.field("anglePerItem", anglePerItem);
    f.field("totalItems", totalItems);
    f.field("textObjectsList", textObjectsList);
    f.field("textObjectsList2", textObjectsList2);
    f.field("imageList", imageList);
    f.field("currentLevel", currentLevel);
}

void WheelOfFortune::onFirstFrame() {
    // Comes first: it sets the final `spinPrice` that affordable() tests and fills the
    // `objectList` that labelSegment() reads.
    PopulateObjectList();
    anglePerItem = kAnglePerItem;
    totalItems = kPrizesOnWheel;
    spinButton->addListener(engine::bindMethod(*this, &WheelOfFortune::StartSpinning));
    spinButton->interactable = affordable();
    for (int k = 0; k < static_cast<int>(textObjectsList.size()); ++k)
        labelSegment(k);
}

void WheelOfFortune::PopulateObjectList() {
    // Read before the price and the prize list, which both depend on it.
    currentLevel = progression::storedBattle(world());
    if (currentLevel >= kRaisedPriceFromBattle)
        spinPrice = static_cast<int>(static_cast<float>(spinPrice) * kRaisedPriceFactor);

    objectList.clear();
    // A copy, so that erasing drawn entries leaves the designer's list whole.
    std::vector<engine::ObjectRef> remaining = prizeListForBattle();
    for (int drawn = 0; drawn < kPrizesOnWheel; ++drawn) {
        // The upper bound shrinks with each erase, so an entry cannot be drawn twice; a list of 8
        // is used up exactly, in random order.
        int i = world().random().range(0, static_cast<int>(remaining.size()));
        objectList.push_back(engine::at(remaining, i, "prize list"));
        remaining.erase(remaining.begin() + i);
    }
}

const std::vector<engine::ObjectRef>& WheelOfFortune::prizeListForBattle() const {
    if (currentLevel <= 1) return masterObjectList;
    if (currentLevel <= 4) return masterObjectList2;
    return masterObjectList3;
}

// An entry carrying both prize kinds shows the coin card's texts over the upgrade card's colour.
void WheelOfFortune::labelSegment(int k) {
    engine::GameObject& prize = engine::at(objectList, k, "objectList").get();
    if (auto* card = prize.get<progression::CardsUpgrades>()) {
        engine::at(textObjectsList, k, "textObjectsList")->text = card->namecard;
        engine::at(textObjectsList2, k, "textObjectsList2")->text = card->descard;
        // A colour that does not parse leaves the segment's image as it was.
        if (auto colour = engine::parseHtmlColor(card->hexColor))
            engine::at(imageList, k, "imageList")->color = *colour;
    }
    if (auto* coins = prize.get<CoinFortune>()) {
        engine::at(textObjectsList, k, "textObjectsList")->text = coins->namecard;
        engine::at(textObjectsList2, k, "textObjectsList2")->text = coins->descard;
    }
}

bool WheelOfFortune::affordable() const {
    return CoinMaster::instance->CanAfford(spinPrice);
}

void WheelOfFortune::onFrame() {
    bool canPay = affordable();
    // While a spin runs the battle button is disabled, and an affordable wheel stays as it is.
    if (canPay && battleButton->interactable) {
        spinButton->interactable = true;
        priceText->color = kWhite;
        titleWheel->color = kGold;
    }
    // Only the colours change here; the click handler does its own check of the wallet.
    if (!canPay) {
        priceText->color = kOrange;
        titleWheel->color = kLightGrey;
    }
    priceText->text = engine::formatInt(spinPrice);
}

void WheelOfFortune::StartSpinning() {
    if (!affordable()) return;
    CoinMaster::instance->aCoins(spinPrice);
    spinButton->interactable = false;
    // Also keeps onFrame from enabling the spin button again while the wheel turns.
    battleButton->interactable = false;
    startRoutine(SpinWheel());
}

engine::Routine WheelOfFortune::SpinWheel() {
    scene().tweens().rotateByZ(wheelSprite.get(), kSpinTurnsDegrees, kSpinSeconds,
                               engine::Ease::Linear);
    // Waits as long as the tween lasts, so the final turn starts when the full turns are over.
    co_await engine::waitSeconds(kSpinSeconds);
    int stop = world().random().range(0, totalItems);
    // A stop of 3 turns the disc to -135 degrees.
    scene().tweens().rotateToZ(wheelSprite.get(), static_cast<float>(-(stop * anglePerItem)),
                               kFinalTurnSeconds, engine::Ease::OutCubic,
                               engine::bindMethod(*this, &WheelOfFortune::OnSpinComplete));
}

int WheelOfFortune::segmentIndexForAngle(float zDegrees, int anglePerItem, int totalItems) {
    float r = std::fmod(zDegrees, 360.0f);
    if (r < 0) r += 360.0f;
    float q = -r / static_cast<float>(anglePerItem);
    // Exact halves go to the even neighbour (the default rounding mode).
    int n = static_cast<int>(std::nearbyint(static_cast<double>(q)));
    // Without the added `totalItems` the remainder of a negative n would be negative and no valid
    // index.
    return (n + totalItems) % totalItems;
}

void WheelOfFortune::OnSpinComplete() {
    int index = segmentIndexForAngle(wheelSprite->eulerAngles().z, anglePerItem, totalItems);
    for (int k = 0; k < totalItems; ++k) {
        engine::GameObject& prize = engine::at(objectList, k, "objectList").get();
        prize.setActive(k == index);
        if (k == index) SpawnObject(index);
    }
    world().log().info("Выбрана ячейка: " + engine::formatInt(index + 1));
}

void WheelOfFortune::SpawnObject(int index) {
    scene().clone(engine::at(objectList, index, "objectList").get(), canvasTransform.get());
    world().events().post(WheelStopped{index});
    // After the payment the wallet may no longer cover another spin; the button then stays
    // disabled until onFrame finds enough coins.
    if (affordable()) spinButton->interactable = true;
    battleButton->interactable = true;
}

}  // namespace meta
