// The social SDK's start-up at every scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/SocialInit.h"
#include "tests/support/WorldFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Builds a scene with one SocialInit and compares the calls recorded by the test SDK, which
// outlive a reload just as the log does. Start-up happens while the scene is built, so the SDK's
// state is set before buildWithAppId and its calls can be checked without a step.
class SocialTest : public testing_support::WorldFixture {
  protected:
    void buildWithAppId(const std::string& appId) {
        // The id is copied into the builder, which runs again at a reload.
        buildScene([appId](engine::Scene& s) {
            s.create("Social").add<meta::SocialInit>().appId = appId;
        });
    }
    int failureLines() {
        int n = 0;
        // A line that reports repeats quotes the original text, so it counts here as well.
        for (const std::string& line : logLines())
            if (line.find("social SDK") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SocialTest, AFirstLoadInitialisesAndLogsTheInstall) {
    buildWithAppId("shipguard-app");
    EXPECT_EQ(social().calls(),
              (Calls{"initialize:shipguard-app", "activateApp", "logAppEvent:App installed"}));
}

TEST_F(SocialTest, AnEmptyAppIdFallsBackToTheSetting) {
    world->config().set("socialAppId", "from-settings");
    buildWithAppId("");
    ASSERT_FALSE(social().calls().empty());
    EXPECT_EQ(social().calls()[0], "initialize:from-settings");
}

TEST_F(SocialTest, AnAlreadyInitialisedSdkOnlyHearsOfTheActivation) {
    social().setInitialized(true);
    buildWithAppId("shipguard-app");
    EXPECT_EQ(social().calls(), Calls{"activateApp"});
}

TEST_F(SocialTest, LaterLoadsOfARunOnlyReportActivations) {
    buildWithAppId("shipguard-app");
    world->requestReload();
    step();
    // The second load adds an activation alone: the SDK is already initialised and the install has
    // been reported.
    EXPECT_EQ(social().calls(), (Calls{"initialize:shipguard-app", "activateApp",
                                       "logAppEvent:App installed", "activateApp"}));
}

TEST_F(SocialTest, AFailedInitialisationLogsOneLineAndIsTriedAgainAtTheNextLoad) {
    social().setFailInit(true);
    buildWithAppId("shipguard-app");
    // After a failed initialisation neither the activation nor the install event is sent.
    EXPECT_EQ(social().calls(), Calls{"initialize:shipguard-app"});
    EXPECT_EQ(failureLines(), 1);
    step(10);  // play goes on

    world->requestReload();
    step();
    EXPECT_EQ(social().calls(), (Calls{"initialize:shipguard-app", "initialize:shipguard-app"}));
    runFor(1.0f);  // the same line again is counted, and the count said within a second
    EXPECT_EQ(failureLines(), 2);
    EXPECT_TRUE(logLines().back().starts_with("repeated 1 time: ")) << logLines().back();
}

}  // namespace
