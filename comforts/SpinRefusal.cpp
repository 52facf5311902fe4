/*
 * Refused taps lead to Explain, which writes the reason, shows the notice and notes the time;
 * onFrame hides it once showSeconds have passed.
 */
#include "comforts/SpinRefusal.h"

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "meta/CoinMaster.h"

namespace comforts {

void SpinRefusal::reflect(engine::FieldVisitor& f) {
    f.field("wheel", wheel);
    f.field("notice", notice);
    f.field("label", label);
    f.field("showSeconds", showSeconds);
}

void SpinRefusal::onFirstFrame() {
    wheel->spinButton->addRefusedListener(engine::bindMethod(*this, &SpinRefusal::Explain));
}

std::string SpinRefusal::reason() const {
    const meta::WheelOfFortune& w = wheel.get();
    const meta::CoinMaster& wallet = meta::CoinMaster::instance.get();
    // Coins are checked first, so a player who is short reads about the price even while the wheel
    // turns. Any other refusal is put down to the turning wheel.
    if (!wallet.CanAfford(w.spinPrice))
        return "Not enough coins: a spin costs " + std::to_string(w.spinPrice) + ", you have " +
               std::to_string(wallet.coinCount);
    return "The wheel is still turning";
}

// A further refused tap works the reason out anew and restarts the display time.
void SpinRefusal::Explain() {
    label->text = reason();
    notice.get().setActive(true);
    shownAt_ = world().time().unscaledTime();
}

void SpinRefusal::onFrame() {
    engine::GameObject& shown = notice.get();
    if (shown.activeSelf() && world().time().unscaledTime() - shownAt_ >= showSeconds)
        shown.setActive(false);
}

}  // namespace comforts
