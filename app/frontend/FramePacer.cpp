#include "app/frontend/FramePacer.h"

namespace app {

void FramePacer::onEvent(const std::string& name) {
    static const std::string prefix = "speed.";
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return;
    const int speed = name.back() - '0';
    if (speed >= 1 && speed <= kMaxSpeed) speed_ = speed;
}

}  // namespace app
