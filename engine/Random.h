#pragma once
// One seedable generator per run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// An integer in [min, max); min when max <= min.
    int range(int min, int max);
    /// A float in [min, max], both ends included.
    float range(float min, float max);

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
