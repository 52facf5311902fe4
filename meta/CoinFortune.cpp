/*
 * The first frame links the OK button to Reward and writes the amount on the card; Reward pays the
 * shared wallet before destroying the object.
 */
#include "meta/CoinFortune.h"

#include "engine/Bind.h"
#include "engine/Format.h"
#include "engine/Scene.h"
#include "meta/CoinMaster.h"

namespace meta {

void CoinFortune::reflect(engine::FieldVisitor& f) {
    f.field("namecard", namecard);
    f.field("descard", descard);
    f.field("okButton", okButton);
    f.field("rewardText", rewardText);
    f.field("rewardcoins", rewardcoins);
}

void CoinFortune::onFirstFrame() {
    okButton->addListener(engine::bindMethod(*this, &CoinFortune::Reward));
    rewardText->text = engine::formatInt(rewardcoins);
}

void CoinFortune::Reward() {
    // The amount is read at the click, while the label keeps the first frame's.
    CoinMaster::instance->AddCoins(rewardcoins);
    scene().destroy(object());
}

}  // namespace meta
