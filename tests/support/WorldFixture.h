#pragma once
// The world fixture: a World on memory-backed services with a captured log, a scene built in
// code or from inline JSON, and frames stepped with a fixed dt.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
  protected:
    WorldFixture();
    ~WorldFixture() override;

    /// Builds the scene with `build` (objects made in code), then starts it.
    void buildScene(const std::function<void(engine::Scene&)>& build,
                    const std::string& name = "test");
    /// Builds the scene from inline scene-file JSON, then starts it.
    void loadSceneText(const std::string& json, const std::string& name = "test");

    /// Runs `frames` frames of `dt` (default 1/60 s).
    void step(int frames = 1, float dt = 1.0f / 60);
    /// Runs frames until `seconds` of unscaled time have passed.
    void runFor(float seconds, float dt = 1.0f / 60);
    /// Waits as a person reading the screen would, until buttons that just appeared take
    /// presses (engine::Button::kFreshPressGuard).
    void waitForNewButtons();

    engine::Scene& scene() { return world->scene(); }
    engine::MemoryStore& store() { return *store_; }
    engine::LocalAnalytics& analytics() { return *analytics_; }
    engine::LocalSocialSdk& social() { return *social_; }
    engine::RecordingWebOpener& web() { return *web_; }
    /// Captured debug-log lines.
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;

    std::unique_ptr<engine::World> world;

  private:
    engine::MemoryStore* store_ = nullptr;
    engine::LocalAnalytics* analytics_ = nullptr;
    engine::LocalSocialSdk* social_ = nullptr;
    engine::RecordingWebOpener* web_ = nullptr;
};

}  // namespace testing_support
