/*
 * Works out every shown child's x afresh on each frame from the current children, keeping no
 * positions between frames.
 */
#include "meta/RowLayout.h"

#include <vector>

#include "engine/GameObject.h"

namespace meta {

void RowLayout::onFrame() {
    std::vector<engine::GameObject*> shown;
    for (const auto& child : object().children())
        if (child->activeSelf() && !child->destroyRequested()) shown.push_back(child.get());
    // Three shown at spacing 100 start at -100, then 0 and 100.
    const float first = -0.5f * spacing * (static_cast<float>(shown.size()) - 1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        engine::Vec3 at = shown[i]->localPosition();
        at.x = first + spacing * static_cast<float>(i);
        shown[i]->setLocalPosition(at);
    }
}

}  // namespace meta
