#include "app/frontend/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace app {

namespace {

constexpr double kTau = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Noise };

/// One tone: a wave whose pitch slides from `fromHz` to `toHz` (exponentially), shaped by a
/// short attack and an exponential decay, starting `at` seconds into the sound.
struct Tone {
    Wave wave = Wave::Sine;
    double at = 0;
    double seconds = 0.1;
    double fromHz = 440;
    double toHz = 440;
    double gain = 0.3;
    double attack = 0.004;
    /// How fast the decay falls: the envelope is exp(-decay * t / seconds).
    double decay = 4;
    /// Stereo position, -1 left to 1 right.
    double pan = 0;
};

/// A cheap deterministic noise source (the same sound every run).
class Noise {
  public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24) * 2 - 1;
    }

  private:
    std::uint32_t state_ = 0x2545F491u;
};

class Mixer {
  public:
    Mixer(int rate, double seconds)
        : rate_(rate), left_(frames(seconds)), right_(frames(seconds)) {}

    void add(const Tone& tone) {
        const std::size_t start = frames(tone.at);
        const std::size_t count = frames(tone.seconds);
        const double leftGain = tone.gain * std::min(1.0, 1 - tone.pan);
        const double rightGain = tone.gain * std::min(1.0, 1 + tone.pan);
        // The pitch slides by the same factor every sample: an exponential glide.
        const double glide =
            std::pow(tone.toHz / tone.fromHz, 1.0 / std::max<std::size_t>(1, count));
        double hz = tone.fromHz;
        double phase = 0;
        for (std::size_t i = 0; i < count && start + i < left_.size(); ++i) {
            const double t = double(i) / rate_;
            const double u = t / tone.seconds;
            phase += hz / rate_;
            hz *= glide;
            const double v = sample(tone.wave, phase) * envelope(tone, t, u);
            left_[start + i] += v * leftGain;
            right_[start + i] += v * rightGain;
        }
    }

    /// A one-pole low-pass over everything so far: takes the fizz off squares and noise.
    void soften(double cutoffHz) {
        const double k = 1 - std::exp(-kTau * cutoffHz / rate_);
        for (std::vector<double>* channel : {&left_, &right_}) {
            double y = 0;
            for (double& x : *channel)
                x = y += k * (x - y);
        }
    }

    SoundSamples finish() const {
        SoundSamples out;
        out.rate = rate_;
        out.samples.reserve(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            out.samples.push_back(toPcm(left_[i]));
            out.samples.push_back(toPcm(right_[i]));
        }
        return out;
    }

  private:
    std::size_t frames(double seconds) const {
        return static_cast<std::size_t>(std::max(0.0, seconds) * rate_);
    }
    double sample(Wave wave, double phase) {
        const double p = phase - std::floor(phase);
        switch (wave) {
            case Wave::Sine:
                return std::sin(kTau * p);
            case Wave::Square:
                return p < 0.5 ? 0.6 : -0.6;  // squares sound louder than their peak
            case Wave::Triangle:
                return 4 * std::abs(p - 0.5) - 1;
            case Wave::Noise:
                return noise_.next();
        }
        return 0;
    }
    static double envelope(const Tone& tone, double t, double u) {
        const double rise = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1;
        // The last 3 ms fade to silence whatever the decay, so no sound ends in a click.
        const double tail = std::min(1.0, (tone.seconds - t) / 0.003);
        return rise * std::exp(-tone.decay * u) * std::max(0.0, tail);
    }
    static std::int16_t toPcm(double v) {
        // A soft knee instead of hard clipping where tones pile up.
        const double shaped = std::tanh(v * 1.1) / std::tanh(1.1);
        return static_cast<std::int16_t>(std::lround(std::clamp(shaped, -1.0, 1.0) * 32000));
    }

    int rate_;
    std::vector<double> left_;
    std::vector<double> right_;
    Noise noise_;
};

double note(int semitonesFromA4) {
    return 440 * std::pow(2.0, semitonesFromA4 / 12.0);
}

using Recipe = std::function<void(Mixer&)>;

struct Effect {
    double seconds;
    Recipe recipe;
};

const std::map<std::string, Effect>& effects() {
    static const std::map<std::string, Effect> table = {
        // --- the four tank kinds: each its own character ---------------------------------
        {"shot.shooter",
         {0.08,
          [](Mixer& m) {
              m.add({Wave::Square, 0, 0.07, 1300, 650, 0.16, 0.002, 5});
              m.soften(5000);
          }}},
        {"shot.laser",
         {0.14,
          [](Mixer& m) {
              m.add({Wave::Sine, 0, 0.13, 2100, 520, 0.22, 0.002, 3});
              m.add({Wave::Triangle, 0, 0.1, 4200, 1040, 0.05, 0.002, 4});
          }}},
        {"shot.gun",
         {0.1,
          [](Mixer& m) {
              m.add({Wave::Noise, 0, 0.07, 1, 1, 0.3, 0.001, 7});
              m.add({Wave::Sine, 0, 0.09, 170, 80, 0.35, 0.002, 5});
              m.soften(3200);
          }}},
        {"shot.splinter",
         {0.18,
          [](Mixer& m) {
              m.add({Wave::Triangle, 0, 0.16, 260, 120, 0.35, 0.003, 3});
              m.add({Wave::Noise, 0, 0.05, 1, 1, 0.12, 0.001, 6});
              m.soften(2400);
          }}},
        // --- hits and losses ---------------------------------------------------------------
        {"enemy.hit",
         {0.04,
          [](Mixer& m) {
              m.add({Wave::Noise, 0, 0.035, 1, 1, 0.14, 0.001, 6});
              m.add({Wave::Square, 0, 0.03, 900, 700, 0.05, 0.001, 6});
              m.soften(6000);
          }}},
        {"enemy.death",
         {0.32,
          [](Mixer& m) {
              m.add({Wave::Noise, 0, 0.3, 1, 1, 0.4, 0.002, 5});
              m.add({Wave::Sine, 0, 0.25, 140, 45, 0.35, 0.002, 4});
              m.soften(1800);
          }}},
        {"base.hit",
         {0.3,
          [](Mixer& m) {
              m.add({Wave::Sine, 0, 0.28, 95, 55, 0.5, 0.003, 4});
              m.add({Wave::Noise, 0, 0.12, 1, 1, 0.2, 0.001, 6});
              m.soften(1200);
          }}},
        // --- rewards -----------------------------------------------------------------------
        {"coin",
         {0.2,
          [](Mixer& m) {
              m.add({Wave::Sine, 0, 0.06, note(14), note(14), 0.2, 0.002, 2});      // B5
              m.add({Wave::Sine, 0.05, 0.15, note(19), note(19), 0.22, 0.002, 4});  // E6
          }}},
        {"levelup",
         {0.5,
          [](Mixer& m) {
              const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
              for (int i = 0; i < 4; ++i)
                  m.add({Wave::Square, 0.07 * i, 0.2, note(steps[i]), note(steps[i]), 0.12, 0.004,
                         3, (i - 1.5) * 0.3});
              m.soften(4000);
          }}},
        {"card.pick",
         {0.16,
          [](Mixer& m) {
              m.add({Wave::Triangle, 0, 0.07, note(7), note(7), 0.25, 0.003, 2});
              m.add({Wave::Triangle, 0.06, 0.1, note(14), note(14), 0.25, 0.003, 3});
          }}},
        {"wheel.tick",
         {0.02,
          [](Mixer& m) {
              m.add({Wave::Square, 0, 0.015, 2400, 1800, 0.12, 0.0005, 6});
              m.soften(7000);
          }}},
        {"wheel.prize",
         {0.75,
          [](Mixer& m) {
              const int steps[] = {3, 7, 10, 15, 19};
              for (int i = 0; i < 5; ++i)
                  m.add({Wave::Sine, 0.06 * i, 0.4, note(steps[i]), note(steps[i]), 0.16, 0.003, 3,
                         (i - 2) * 0.25});
              m.add({Wave::Triangle, 0.3, 0.4, note(27), note(27), 0.06, 0.01, 3});
          }}},
        // --- the end of a battle -----------------------------------------------------------
        {"victory",
         {1.1,
          [](Mixer& m) {
              const struct {
                  double at, seconds;
                  int step;
              } fanfare[] = {{0, 0.16, 3}, {0.15, 0.16, 7}, {0.3, 0.16, 10}, {0.45, 0.6, 15}};
              for (const auto& n : fanfare) {
                  m.add({Wave::Square, n.at, n.seconds, note(n.step), note(n.step), 0.12, 0.005,
                         1.5});
                  m.add({Wave::Sine, n.at, n.seconds, note(n.step - 12), note(n.step - 12), 0.18,
                         0.005, 1.5});
              }
              m.soften(3500);
          }}},
        {"defeat",
         {1.2,
          [](Mixer& m) {
              const int steps[] = {-2, -6, -9, -14};  // G4 Eb4 C4 G3
              for (int i = 0; i < 4; ++i)
                  m.add({Wave::Triangle, 0.22 * i, i == 3 ? 0.5 : 0.24, note(steps[i]),
                         note(steps[i]) * (i == 3 ? 0.94 : 1), 0.3, 0.01, 2});
              m.soften(2000);
          }}},
        // --- the settings panel: the new volume, heard at once ------------------------------
        {"ui.volume",
         {0.08,
          [](Mixer& m) {
              m.add({Wave::Sine, 0, 0.07, note(12), note(12), 0.3, 0.003, 3});
          }}},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& SoundSynth::effectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, effect] : effects())
            all.push_back(name);
        return all;
    }();
    return names;
}

SoundSamples SoundSynth::effect(const std::string& eventName) const {
    auto it = effects().find(eventName);
    if (it == effects().end()) return SoundSamples{{}, rate_};
    Mixer mixer(rate_, it->second.seconds);
    it->second.recipe(mixer);
    return mixer.finish();
}

SoundSamples SoundSynth::musicLoop() const {
    // Sixteen bars at 80 beats a minute (48 s), four phrases of four chords: the theme (A minor,
    // F, C, G), the theme turning toward E, a lift (F, G, E minor, A minor) and the way home
    // (D minor, F, G, E). Slow pads, a soft bass, and a bell melody that changes with every
    // phrase and rests in the last bar, so the loop breathes before it starts again. Calm
    // under the battle, quiet under the effects.
    constexpr double kBeat = 60.0 / 80;
    constexpr int kBars = 16;
    constexpr double kBar = 4 * kBeat;
    // Chords in semitones from A4 (an octave lower when played), one per bar.
    const int chords[kBars][3] = {
        {0, 3, 7},   {-4, 0, 3}, {3, 7, 10},  {-2, 2, 5},   // Am F C G
        {0, 3, 7},   {-4, 0, 3}, {3, 7, 10},  {-5, -1, 2},  // Am F C E
        {-4, 0, 3},  {-2, 2, 5}, {-5, -2, 2}, {0, 3, 7},    // F G Em Am
        {-7, -4, 0}, {-4, 0, 3}, {-2, 2, 5},  {-5, -1, 2},  // Dm F G E
    };
    const int bass[kBars] = {-24, -28, -21, -26, -24, -28, -21, -29,
                             -28, -26, -29, -24, -31, -28, -26, -29};
    // Four melody notes a bar (one per beat, 99 for a rest).
    constexpr int kRest = 99;
    // clang-format off
    const int melody[kBars][4] = {
        {12, kRest, 15, kRest}, {8, kRest, 12, kRest}, {15, kRest, 19, kRest}, {14, kRest, 10, kRest},
        {12, 15, 19, kRest},    {12, 8, kRest, 12},    {15, 19, 22, kRest},    {20, kRest, 14, kRest},
        {15, 17, 20, kRest},    {17, 19, 22, kRest},   {19, 17, 14, kRest},    {15, kRest, 12, kRest},
        {17, 15, 12, kRest},    {12, 15, 17, kRest},   {19, kRest, 17, 14},    {kRest, kRest, kRest, kRest},
    };
    // clang-format on
    Mixer m(rate_, kBars * kBar);
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * kBar;
        for (int k = 0; k < 3; ++k) {
            const double hz = note(chords[bar][k] - 12);
            // Long, gently fading pads that end with their bar, so the loop meets its start.
            m.add({Wave::Sine, at, kBar, hz, hz, 0.025, 0.35, 1.2, (k - 1) * 0.4});
            m.add({Wave::Triangle, at, kBar, hz * 2.0, hz * 2.0, 0.006, 0.5, 1.5, (1 - k) * 0.4});
        }
        for (int beat = 0; beat < 4; beat += 2) {
            const double hz = note(bass[bar]);
            m.add({Wave::Sine, at + beat * kBeat, kBeat * 1.8, hz, hz, 0.045, 0.02, 3});
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (melody[bar][beat] == kRest) continue;
            const double hz = note(melody[bar][beat]);
            // The last note of the loop still ends inside it.
            const double length = std::min(kBeat * 1.5, kBars * kBar - (at + beat * kBeat));
            m.add({Wave::Sine, at + beat * kBeat, length, hz, hz, 0.014, 0.005, 4,
                   beat % 2 ? 0.3 : -0.3});
        }
    }
    m.soften(2500);
    return m.finish();
}

}  // namespace app
