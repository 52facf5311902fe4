#pragma once
// Int arithmetic on values a damaged or tampered save may hold (coins at the int limits, a
// statistic of 2147483647): results stop at the limits instead of wrapping round.
#include <climits>
#include <cmath>

namespace engine {

inline int saturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

inline int saturatingAdd(int a, int b) {
    return saturatingInt(static_cast<double>(a) + static_cast<double>(b));
}

inline int saturatingSub(int a, int b) {
    return saturatingInt(static_cast<double>(a) - static_cast<double>(b));
}

}  // namespace engine
