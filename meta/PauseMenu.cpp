/*
 * Stops the clock while the pause screen's object is active and handles its three buttons. Resume
 * hides the object, and the deactivation that follows restarts the clock; GoToMenu reloads the
 * scene. Linkp passes the configured address to the browser only once isSecureWebAddress has
 * accepted it.
 */
#include "meta/PauseMenu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace meta {

namespace {
constexpr const char* kPrivacyPolicyUrlSetting = "privacyPolicyUrl";
}  // namespace

bool isSecureWebAddress(const std::string& url) {
    const std::string scheme = "https://";
    // Has to come first: it guarantees a character after the scheme, so std::equal cannot run past
    // the end of url and the host lookup below has something to read.
    if (url.size() <= scheme.size()) return false;
    bool schemeMatches = std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
    if (!schemeMatches) return false;
    // Spaces and control characters could smuggle extra arguments or lines to the opener.
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    char firstOfHost = url[scheme.size()];
    return clean && firstOfHost != '/' && firstOfHost != '?' && firstOfHost != '#';
}

void PauseMenu::reflect(engine::FieldVisitor& f) {
    f.field("ResumeButton", ResumeButton);
    f.field("MenuButton", MenuButton);
    f.field("lp", lp);
}

void PauseMenu::onActivate() {
    world().time().setTimeScale(0);
}

void PauseMenu::onDeactivate() {
    world().time().setTimeScale(1);
}

void PauseMenu::onFirstFrame() {
    MenuButton->addListener(engine::bindMethod(*this, &PauseMenu::GoToMenu));
    ResumeButton->addListener(engine::bindMethod(*this, &PauseMenu::Resume));
    lp->addListener(engine::bindMethod(*this, &PauseMenu::Linkp));
}

void PauseMenu::GoToMenu() {
    world().requestReload();
}

void PauseMenu::Resume() {
    object().setActive(false);
}

void PauseMenu::Linkp() {
    std::string url = world().config().get(kPrivacyPolicyUrlSetting);
    if (!isSecureWebAddress(url)) {
        world().log().warn(
            "Privacy policy not opened: the \"privacyPolicyUrl\" setting is not "
            "a secure https address");
        return;
    }
    world().web().open(url);
}

}  // namespace meta
