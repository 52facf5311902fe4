#pragma once
// Battle 10 of the game's own scene (assets/scenes/main.json, its ~670 behaviours and its
// layers), reached by play: the built-in player wins battles 1 to 9 from a fresh save once per
// process (a few seconds), then every RealBattle starts from a copy of that save, plays into
// battle 10 and stands ready for the frames a benchmark times. The built-in player goes on
// playing between the timed frames (cards, buttons), outside the timing.
#include <memory>
#include <string>

namespace app {
class Autoplayer;
class Game;
}  // namespace app

namespace bench {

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
    /// The battle number the scene shows, from the save (10 when the first nine were won).
    int battle() const;
    std::size_t behaviours() const;

  private:
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Autoplayer> player_;
    std::string folder_;
};

}  // namespace bench
