/*
 * Assembles a Platform from in-memory services, hands it to a World and keeps plain pointers so
 * that tests can inspect the services afterwards. Scenes are built by a function stored in the
 * world, and frames run with a given length instead of real time. The log helpers search what the
 * world has captured so far.
 */
#include "tests/support/WorldFixture.h"

#include "engine/ui/Button.h"

#include <algorithm>

namespace testing_support {

WorldFixture::WorldFixture() {
    engine::Platform platform;
    auto store = std::make_unique<engine::MemoryStore>();
    auto analytics = std::make_unique<engine::LocalAnalytics>();
    auto social = std::make_unique<engine::LocalSocialSdk>();
    auto web = std::make_unique<engine::RecordingWebOpener>();
    auto log = std::make_unique<engine::Log>();
    log->setCapture(true);
    log->setQuiet(true);
    // The pointers must be taken before the moves below, which empty the owners. The world then
    // owns the services, so these pointers are valid only while it lives.
    store_ = store.get();
    analytics_ = analytics.get();
    social_ = social.get();
    web_ = web.get();
    platform.settings = std::move(store);
    platform.analytics = std::move(analytics);
    platform.social = std::move(social);
    platform.web = std::move(web);
    platform.log = std::move(log);
    world = std::make_unique<engine::World>(std::move(platform));
}

WorldFixture::~WorldFixture() {
    world.reset();
}

void WorldFixture::buildScene(const std::function<void(engine::Scene&)>& build,
                              const std::string& name) {
    // The builder has to be set before loadScene, which uses it. It stays in the world for later
    // reloads.
    world->setSceneBuilder(build);
    world->loadScene(name);
}

void WorldFixture::step(int frames, float dt) {
    world->run(frames, dt);
}

void WorldFixture::waitForNewButtons() {
    // The extra 0.05 seconds, three frames of 1/60, carry the wait clearly past the guard time.
    runFor(float(engine::Button::kFreshPressGuard) + 0.05f);
}

void WorldFixture::runFor(float seconds, float dt) {
    // Measured in unscaled time, so the loop still ends when the game's time scale is zero.
    double end = world->time().unscaledTime() + seconds;
    // The tolerance keeps float frame lengths from adding one frame too many.
    while (world->time().unscaledTime() + 1e-6 < end)
        world->frame(dt);
}

std::vector<std::string> WorldFixture::logLines() const {
    std::vector<std::string> lines;
    for (const auto& line : world->log().captured())
        lines.push_back(line.text);
    return lines;
}

bool WorldFixture::logContains(const std::string& text) const {
    const auto& lines = world->log().captured();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& line) { return line.text.find(text) != std::string::npos; });
}

}  // namespace testing_support
