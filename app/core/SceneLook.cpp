/*
 * Answers questions about what is on screen from references that may be empty. Empty references
 * give false, nullptr, "" or nothing, so callers need no check of their own.
 */
#include "app/core/SceneLook.h"

#include <charconv>

#include "engine/ui/UiRect.h"

namespace app::look {

bool shown(const engine::ObjectRef& object) {
    const engine::GameObject* o = object.tryGet();
    return o && o->activeInScene() && !o->destroyRequested();
}

// The rectangle check is what lets screenPoint() use the UiRect without testing it; pass buttons
// through here first.
engine::Button* pressable(engine::Button* button) {
    if (!button || !button->interactable || !shown(button->object().ref())) return nullptr;
    return button->object().get<engine::UiRect>() ? button : nullptr;
}

engine::Button* pressable(const engine::Ref<engine::Button>& button) {
    return pressable(button.tryGet());
}

engine::Vec2 screenPoint(const engine::World& world, const engine::Button& button) {
    const engine::Aabb box = button.object().get<engine::UiRect>()->bounds();
    return world.canvasToScreen({(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2});
}

std::string text(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.tryGet();
    return t ? t->text : std::string();
}

// Reads leading digits and ignores what follows: "12/30" gives 12. A leading space or plus sign,
// or a value too big for int, gives nothing.
std::optional<int> number(const engine::Ref<engine::Text>& label) {
    const std::string s = text(label);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end == s.data()) return std::nullopt;
    return value;
}

}  // namespace app::look
