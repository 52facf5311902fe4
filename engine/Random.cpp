#include "engine/Random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(gen_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // Both ends included: draw on a closed grid of 2^24 steps, which a float can hold exactly.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> dist(0, kSteps);
    const float t = static_cast<float>(dist(gen_)) / static_cast<float>(kSteps);
    return min + (max - min) * t;
}

}  // namespace engine
