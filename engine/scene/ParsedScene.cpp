#include "engine/scene/ParsedScene.h"

#include "engine/Scene.h"
#include "engine/scene/SceneAssembler.h"

namespace engine {

ParsedScene::ParsedScene(const Registry& registry, SceneSources sources)
    : registry_(registry), sources_(std::move(sources)) {}

void ParsedScene::build(Scene& scene) {
    if (!builtOnce_) {
        Scene scratch(scene.world(), scene.name());
        SceneAssembler(registry_, sources_).build(scratch);
        builtOnce_ = true;
    }
    SceneAssembler(registry_, sources_).build(scene);
}

}  // namespace engine
