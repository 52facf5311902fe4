#pragma once
// The game's sounds, made by our own code at start-up: every effect and the music loop are
// rendered here from oscillators (sine, square, triangle), noise and envelopes into 16-bit
// stereo samples in memory. No sound files ship with the game. SDL-free, so tests can listen
// to the numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// Interleaved stereo samples (left, right, left, ...) at one sample rate.
struct SoundSamples {
    std::vector<std::int16_t> samples;
    int rate = 44100;

    std::size_t frames() const { return samples.size() / 2; }
    double seconds() const { return double(frames()) / rate; }
};

class SoundSynth {
  public:
    explicit SoundSynth(int sampleRate = 44100) : rate_(sampleRate) {}

    /// The game's event names that have a sound ("shot.laser", "coin", ...).
    static const std::vector<std::string>& effectNames();
    /// The effect for `eventName`; empty samples for a name without one.
    SoundSamples effect(const std::string& eventName) const;
    /// The quiet music loop; its end meets its start, so it loops without a click.
    SoundSamples musicLoop() const;

  private:
    int rate_;
};

}  // namespace app
