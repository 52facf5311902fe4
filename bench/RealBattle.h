#pragma once
// Battle 10 of the game's own scene (assets/scenes/main.json, its ~670 behaviours and its
// layers), reached by play: the built-in player plays from a fresh save until it has won
// battle 9, once per process (some seconds), then every RealBattle starts from a copy of that
// save, plays into battle 10 and stands ready for the frames a benchmark times. The built-in player
// goes on playing between the timed frames (cards, buttons), outside the timing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core/Options.h"

namespace app {
class Autoplayer;
class Game;
}  // namespace app

namespace bench {

/// A headless run of the game's own scene with the built-in player, its save, log and
/// analytics in `folder`; `battles` as --battles.
app::Options autoplayIn(const std::filesystem::path& folder, std::optional<int> battles,
                        std::uint64_t seed);

class RealBattle {
  public:
    /// Plays from the menu through `warmupSeconds` of frames, well into battle 10.
    explicit RealBattle(double warmupSeconds);
    ~RealBattle();
    RealBattle(const RealBattle&) = delete;
    RealBattle& operator=(const RealBattle&) = delete;

    /// One engine frame of 1/60 s: what a benchmark times.
    void frame();
    /// The built-in player's turn after the frame (not part of the game's frame).
    void play();
    /// The battle the save is at (10 once battle 9 has been won).
    int battle() const;
    std::size_t behaviours() const;

  private:
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Autoplayer> player_;
    std::string folder_;
};

}  // namespace bench
