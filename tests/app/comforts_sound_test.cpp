// The game's sounds, synthesised at start-up: one for every event the game posts, short and
// clean (no clipping, no click at either end), the music quiet and seamless; and the player
// stays silent without error where there is no audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#ifdef SHIPGUARD_TEST_FRONTEND
#include "app/frontend/SoundPlayer.h"
#include "app/frontend/SoundSynth.h"
#include "engine/Log.h"
#endif

namespace {

#ifdef SHIPGUARD_TEST_FRONTEND

// Every event name the game posts (battle/, progression/, meta/) that should be heard.
const char* const kGameEvents[] = {
    "shot.shooter", "shot.laser",  "shot.gun", "shot.splinter", "enemy.hit",
    "enemy.death",  "base.hit",    "coin",     "levelup",       "card.pick",
    "wheel.tick",   "wheel.prize", "victory",  "defeat",        "ui.volume",
};

double rms(const app::SoundSamples& s) {
    double sum = 0;
    for (std::int16_t v : s.samples)
        sum += double(v) * v;
    return std::sqrt(sum / std::max<std::size_t>(1, s.samples.size())) / 32768;
}

int peak(const app::SoundSamples& s) {
    int p = 0;
    for (std::int16_t v : s.samples)
        p = std::max(p, std::abs(int(v)));
    return p;
}

TEST(SoundSynth, EveryGameEventHasAShortCleanSound) {
    app::SoundSynth synth;
    for (const char* name : kGameEvents) {
        const app::SoundSamples s = synth.effect(name);
        ASSERT_GT(s.frames(), 0u) << name;
        EXPECT_LE(s.seconds(), 1.5) << name;
        EXPECT_GT(rms(s), 0.01) << name << " is too quiet to hear";
        EXPECT_LT(peak(s), 32700) << name << " clips";
        // The ends are silent: no click when a sound starts or stops.
        EXPECT_LT(std::abs(int(s.samples.front())), 1200) << name;
        EXPECT_LT(std::abs(int(s.samples.back())), 300) << name;
    }
    EXPECT_TRUE(synth.effect("no.such.event").samples.empty());
}

TEST(SoundSynth, TheTankKindsSoundDifferent) {
    app::SoundSynth synth;
    const char* const shots[] = {"shot.shooter", "shot.laser", "shot.gun", "shot.splinter"};
    for (const char* a : shots) {
        for (const char* b : shots) {
            if (std::string(a) < b) {
                EXPECT_NE(synth.effect(a).samples, synth.effect(b).samples) << a << " " << b;
            }
        }
    }
}

TEST(SoundSynth, TheMusicLoopsQuietlyAndWithoutASeam) {
    app::SoundSynth synth;
    const app::SoundSamples music = synth.musicLoop();
    EXPECT_GT(music.seconds(), 12);  // long enough not to wear on the ear
    double effects = 0;
    for (const char* name : kGameEvents)
        effects += rms(synth.effect(name)) / std::size(kGameEvents);
    EXPECT_LT(rms(music), effects / 2);  // well under the effects
    EXPECT_LT(std::abs(int(music.samples.back()) - int(music.samples.front())), 400);
    // The same every run: made, not recorded.
    EXPECT_EQ(music.samples, synth.musicLoop().samples);
}

TEST(SoundPlayer, ADummyDeviceAndNoDeviceAtAllAreBothFine) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        engine::Log log;
        log.setCapture(true);
        log.setQuiet(true);
        {
            app::SoundPlayer player(log);
            player.apply(true, 0.5f, true);
            for (const char* name : kGameEvents)
                player.play(name);
            player.play("no.such.event");
            player.apply(false, 0, false);
            EXPECT_EQ(player.active(), std::string(driver) == "dummy") << driver;
        }
        for (const auto& line : log.captured())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << driver << ": " << line.text;
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

#endif  // SHIPGUARD_TEST_FRONTEND

}  // namespace
