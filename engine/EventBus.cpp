#include "engine/EventBus.h"

#include <algorithm>
#include <exception>

namespace engine {

void EventBus::deliver(const Slots& slots, const void* event) {
    // A copy: listeners may start or stop listening while they hear.
    const Slots hearing = slots;
    for (const auto& slot : hearing) {
        if (!slot->live) continue;
        try {
            slot->hear(event);
        } catch (const std::exception& e) {
            log_.warn(std::string("event listener: ") + e.what());
        }
    }
}

void EventBus::prune(Slots& slots) {
    std::erase_if(slots, [](const auto& slot) { return !slot->live; });
}

}  // namespace engine
