/*
 * Queues names oldest first, making room before each push so the size stays within kCapacity.
 */
#include "engine/Events.h"

#include <iterator>

namespace engine {

void Events::post(std::string name) {
    if (queue_.size() >= kCapacity) queue_.pop_front();
    queue_.push_back(std::move(name));
}

std::vector<std::string> Events::drain() {
    std::vector<std::string> drained(std::make_move_iterator(queue_.begin()),
                                     std::make_move_iterator(queue_.end()));
    // Moving the strings out leaves their slots behind, so they are removed here.
    queue_.clear();
    return drained;
}

}  // namespace engine
