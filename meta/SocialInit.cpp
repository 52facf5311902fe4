/*
 * Activates an SDK that is already running at once, and otherwise starts it and leaves the
 * activation and the install event to InitCallback.
 */
#include "meta/SocialInit.h"

#include "engine/World.h"

namespace meta {

namespace {
constexpr const char* kAppIdSetting = "socialAppId";
constexpr const char* kInstalledEvent = "App installed";
}  // namespace

void SocialInit::onCreate() {
    engine::SocialSdk& sdk = world().social();
    if (sdk.isInitialized()) {
        sdk.activateApp();
        return;
    }
    engine::World* owner = &world();
    sdk.initialize([owner] { InitCallback(*owner); }, {}, resolvedAppId());
}

void SocialInit::InitCallback(engine::World& world) {
    engine::SocialSdk& sdk = world.social();
    // The callback receives no result, so the SDK itself is asked.
    if (!sdk.isInitialized()) {
        world.log().warn("Failed to initialize the social SDK");
        return;
    }
    sdk.activateApp();
    sdk.logAppEvent(kInstalledEvent);
}

std::string SocialInit::resolvedAppId() const {
    // A non-empty field wins over the setting.
    return appId.empty() ? world().config().get(kAppIdSetting) : appId;
}

}  // namespace meta
