#include "meta/PlayerNotice.h"

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace meta {

void PlayerNotice::reflect(engine::FieldVisitor& f) {
    f.field("panel", panel);
    f.field("label", label);
    f.field("okButton", okButton);
}

void PlayerNotice::onFirstFrame() {
    engine::Config& config = world().config();
    const std::string notice = config.get(kStoreNoticeKey);
    if (notice.empty() || config.has(kStoreNoticeShownKey)) return;
    // Remembered first: a scene whose panel is missing reports that once, not on every load.
    config.set(kStoreNoticeShownKey, "1");
    label->text = notice;
    okButton->addListener(engine::bindMethod(*this, &PlayerNotice::Hide));
    panel->setActive(true);
}

void PlayerNotice::Hide() {
    panel->setActive(false);
}

}  // namespace meta
