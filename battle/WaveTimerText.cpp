#include "battle/WaveTimerText.h"

#include <cmath>
#include <cstdio>

namespace battle {

std::string formatWaveTimer(float secondsLeft) {
    if (!(secondsLeft > 0)) return "00:00";
    // Whole numbers kept as floats and printed without decimals, so a huge time cannot
    // overflow an int on its way to the label.
    const float minutes = std::floor(secondsLeft / 60);
    const float seconds = std::floor(std::fmod(secondsLeft, 60.0f));
    char text[48];
    std::snprintf(text, sizeof text, "%02.0f:%02.0f", minutes, seconds);
    return text;
}

}  // namespace battle
