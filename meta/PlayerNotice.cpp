/*
 * Checks the configuration for a notice on the first frame and again in onFrame. takeNotice is the
 * single gate: it marks a text as shown before returning it, so a caller that drops the result
 * loses the notice. The first frame uses the panel, while onFrame prefers the banner and falls
 * back to the panel.
 */
#include "meta/PlayerNotice.h"

#include <string>

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace meta {

void PlayerNotice::reflect(engine::FieldVisitor& f) {
    f.field("panel", panel);
    f.field("label", label);
    f.field("okButton", okButton);
    f.field("banner", banner);
    f.field("bannerLabel", bannerLabel);
    f.field("bannerSeconds", bannerSeconds);
}

std::string PlayerNotice::takeNotice() {
    // Asked every frame: the keys are made once.
    static const std::string noticeKey = kStoreNoticeKey;
    static const std::string shownKey = kStoreNoticeShownKey;
    engine::Config& config = world().config();
    if (config.has(shownKey)) return {};
    std::string notice = config.get(noticeKey);
    // Remembered first: a scene whose panel is missing reports that once, not on every load.
    if (!notice.empty()) config.set(shownKey, "1");
    return notice;
}

void PlayerNotice::onFirstFrame() {
    const std::string notice = takeNotice();
    if (!notice.empty()) showPanel(notice);
}

void PlayerNotice::onFrame() {
    // Unscaled time runs on while a screen holds the time scale at 0, so the banner still expires.
    const double now = world().time().unscaledTime();
    if (bannerUntil_ >= 0 && now >= bannerUntil_) {
        bannerUntil_ = -1;
        banner->setActive(false);
    }
    const std::string notice = takeNotice();
    if (notice.empty()) return;
    if (!banner) {
        showPanel(notice);
        return;
    }
    bannerLabel->text = notice;
    banner->setActive(true);
    // A notice arriving while the banner is up replaces the text and restarts the full time: at 12
    // with 5 seconds, it hides at 17.
    bannerUntil_ = now + bannerSeconds;
}

void PlayerNotice::showPanel(const std::string& notice) {
    label->text = notice;
    // The flag keeps a second notice from connecting Hide again.
    if (!okConnected_) okButton->addListener(engine::bindMethod(*this, &PlayerNotice::Hide));
    okConnected_ = true;
    panel->setActive(true);
}

void PlayerNotice::Hide() {
    panel->setActive(false);
}

}  // namespace meta
