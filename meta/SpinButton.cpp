/*
 * Repaints the price on every frame and asks the wallet again on the click, so colour and charge
 * share one test without any stored result.
 */
#include "meta/SpinButton.h"

#include "engine/Bind.h"
#include "engine/Format.h"
#include "meta/CoinMaster.h"

namespace meta {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
}  // namespace

void SpinButton::reflect(engine::FieldVisitor& f) {
    f.field("spinButton", spinButton);
    f.field("priceText", priceText);
    f.field("spinPrice", spinPrice);
}

void SpinButton::onFirstFrame() {
    spinButton->addListener(engine::bindMethod(*this, &SpinButton::OnSpinButtonClicked));
}

void SpinButton::onFrame() {
    priceText->color = affordable() ? kWhite : kRed;
    priceText->text = engine::formatInt(spinPrice);
}

void SpinButton::OnSpinButtonClicked() {
    // The button stays clickable under a red price, so this test is what prevents the charge.
    if (affordable()) CoinMaster::instance->aCoins(spinPrice);
}

bool SpinButton::affordable() const {
    return CoinMaster::instance->CanAfford(spinPrice);
}

}  // namespace meta
