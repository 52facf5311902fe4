// The registry behind the scene files' "type" names.
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "tests/engine/scene_support.h"

namespace {

TEST(Registry, KnowsEveryEngineComponentByItsOwnName) {
    const engine::Registry registry;
    for (const char* type :
         {"BoxCollider", "CircleCollider", "RigidBody", "Sprite", "LineRenderer", "ParticleEffect",
          "Canvas", "UiRect", "Image", "Text", "Button", "Slider", "Camera"}) {
        const auto made = registry.create(type);
        ASSERT_NE(made, nullptr) << type;
        EXPECT_STREQ(made->typeName(), type);
    }
    EXPECT_EQ(registry.create("Collider"), nullptr);  // the base is no component of its own
    // Thirteen names are tried above, so an equal count means the registry holds nothing beyond
    // them. A component newly registered by the engine has to join the list and raise this number.
    EXPECT_EQ(registry.typeNames().size(), 13u);
}

TEST(Registry, RefusesATypeNameTwice) {
    engine::Registry registry;
    registry.add<scene_tests::Probe>();
    EXPECT_THROW(registry.add<scene_tests::Probe>(), engine::EngineError);
    // Text is there from the registry's own constructor, so a clash with a built-in name is
    // refused too.
    EXPECT_THROW(registry.add<engine::Text>(), engine::EngineError);
}

}  // namespace
