#pragma once
// Plays the game's sounds through SDL2_mixer: the effects and the music loop are synthesised
// at start-up (SoundSynth) and kept in memory. A machine without an audio device (or with
// SDL_AUDIODRIVER=dummy) is fine: the player then stays silent, says so once in the log at
// information level, and every call does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/frontend/SoundSynth.h"
#include "engine/Log.h"

struct Mix_Chunk;  // SDL_mixer's; only the .cpp sees SDL

namespace app {

class SoundPlayer {
  public:
    /// The same effect is not started again within this many milliseconds (a volley of three
    /// shots or a splinter burst is one sound, not a roar).
    static constexpr std::uint64_t kRepeatGapMs = 45;

    explicit SoundPlayer(engine::Log& log);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /// Whether an audio device is open.
    bool active() const { return open_; }
    /// Plays the effect of a game event; names without a sound are ignored.
    void play(const std::string& eventName);
    /// The player's settings: effects on or off, the volume of everything (0..1), the music
    /// on or off. Cheap when nothing changed; call once a drawn frame.
    void apply(bool effectsOn, float volume, bool musicOn);

  private:
    struct Sound {
        SoundSamples pcm;
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastStartMs = 0;
        bool played = false;
    };
    bool open(engine::Log& log);
    static Mix_Chunk* chunkOf(SoundSamples& pcm);

    bool open_ = false;
    bool subsystem_ = false;
    std::map<std::string, Sound> effects_;
    Sound music_;
    bool effectsOn_ = true;
    bool musicOn_ = false;
    int volume_ = -1;
};

}  // namespace app
