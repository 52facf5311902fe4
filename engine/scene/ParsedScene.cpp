#include "engine/scene/ParsedScene.h"

#include "engine/Scene.h"
#include "engine/scene/SceneAssembler.h"

namespace engine {

ParsedScene::ParsedScene(const Registry& registry, SceneSources sources)
    : registry_(registry), sources_(std::move(sources)) {}

ParsedScene::ParsedScene(ParsedScene&&) = default;

ParsedScene::~ParsedScene() = default;

void ParsedScene::build(Scene& scene) const {
    if (!built_) {
        // A refused build is not kept: the next one meets the same fault and says so again.
        auto first = std::make_unique<Scene>(scene.world(), scene.name());
        SceneAssembler(registry_, sources_).build(*first);
        built_ = std::move(first);
    }
    scene.copyFrom(*built_);
}

}  // namespace engine
