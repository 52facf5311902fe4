// WorldFixture::loadSceneText: inline scene-file JSON through the game's own loader, with the
// behaviours of the folders under test registered. The text stands for a file in tests/scenes,
// so its includes name the small scenes kept there ("include": ["templates_basic.json"]).
#include "engine/scene/SceneLoader.h"
#include "tests/support/SceneBehaviours.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

namespace {

const engine::SceneLoader& inlineLoader() {
    static const engine::Registry registry = sceneRegistry();
    static const engine::SceneLoader loader(registry, SHIPGUARD_SOURCE_DIR "/tests");
    return loader;
}

}  // namespace

void WorldFixture::loadSceneText(const std::string& json, const std::string& name) {
    // A reload builds the same text again, as a reload of a file would.
    world->setSceneBuilder(
        [json](engine::Scene& scene) { inlineLoader().loadText(scene, json, "<inline>"); });
    world->loadScene(name);
}

}  // namespace testing_support
