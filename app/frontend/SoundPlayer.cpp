#include "app/frontend/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace app {

namespace {

constexpr int kRate = 44100;
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;  // the music's and fifteen for effects

/// Whether this desktop has anything to play on. ALSA writes a page of errors to standard
/// error when SDL probes it on a machine without a sound card, so such a machine is not
/// probed at all. A driver named in SDL_AUDIODRIVER is always tried.
bool soundDeviceLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec))
            return true;
    }
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

}  // namespace

SoundPlayer::SoundPlayer(engine::Log& log) {
    open_ = open(log);
    if (!open_) return;
    SoundSynth synth(kRate);
    for (const std::string& name : SoundSynth::effectNames()) {
        Sound& sound = effects_[name];
        sound.pcm = synth.effect(name);
        sound.chunk = chunkOf(sound.pcm);
    }
    music_.pcm = synth.musicLoop();
    music_.chunk = chunkOf(music_.pcm);
}

bool SoundPlayer::open(engine::Log& log) {
    if (!soundDeviceLikely()) {
        log.info("no sound: no sound device or sound server found");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.info(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    subsystem_ = true;
    // No format changes allowed: SDL converts for the device, and our samples fit as made.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log.info(std::string("no sound: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    return true;
}

Mix_Chunk* SoundPlayer::chunkOf(SoundSamples& pcm) {
    if (pcm.samples.empty()) return nullptr;
    // The chunk borrows the samples, which live as long as the player.
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.samples.data()),
                             static_cast<Uint32>(pcm.samples.size() * sizeof(std::int16_t)));
}

SoundPlayer::~SoundPlayer() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, sound] : effects_)
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (music_.chunk) Mix_FreeChunk(music_.chunk);
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::play(const std::string& eventName) {
    if (!open_ || !effectsOn_ || volume_ == 0) return;
    auto it = effects_.find(eventName);
    if (it == effects_.end() || !it->second.chunk) return;
    Sound& sound = it->second;
    const std::uint64_t now = SDL_GetTicks64();
    if (sound.played && now - sound.lastStartMs < kRepeatGapMs) return;
    // With every channel busy the sound is simply skipped.
    if (Mix_PlayChannel(-1, sound.chunk, 0) < 0) return;
    sound.played = true;
    sound.lastStartMs = now;
}

void SoundPlayer::apply(bool effectsOn, float volume, bool musicOn) {
    if (!open_) return;
    const int level =
        static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (level != volume_) {
        Mix_MasterVolume(level);
        volume_ = level;
    }
    if (effectsOn != effectsOn_) {
        effectsOn_ = effectsOn;
        // Effects already sounding stop with the switch; the music's channel is not theirs.
        if (!effectsOn)
            for (int channel = kMusicChannel + 1; channel < kChannels; ++channel)
                Mix_HaltChannel(channel);
    }
    if (musicOn != musicOn_ && music_.chunk) {
        musicOn_ = musicOn;
        if (musicOn)
            Mix_FadeInChannel(kMusicChannel, music_.chunk, -1, 1500);
        else
            Mix_HaltChannel(kMusicChannel);
    }
}

}  // namespace app
