#include "engine/scene/ParsedScene.h"

#include "engine/scene/SceneAssembler.h"

namespace engine {

ParsedScene::ParsedScene(const Registry& registry, SceneSources sources)
    : registry_(registry), sources_(std::move(sources)) {}

void ParsedScene::build(Scene& scene) const {
    SceneAssembler(registry_, sources_).build(scene);
}

}  // namespace engine
