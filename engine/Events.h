#pragma once
// Named game events for whoever presents the game (the front end plays a sound for each). The
// game posts a short name where something worth hearing happens ("shot.laser", "enemy.death",
// "coin", "levelup", "card.pick", "wheel.tick", "wheel.prize", "victory", "defeat", ...); the
// front end drains the queue after every engine frame. Nothing in the game waits on or reads
// back an event, so a run with nobody listening (headless, tests) behaves the same.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class Events {
  public:
    /// Keeps at most this many undrained events: a run that never drains (headless) holds a
    /// small tail instead of growing without end.
    static constexpr std::size_t kCapacity = 256;

    /// Adds `name` at the end; the oldest event is dropped when the queue is full.
    void post(std::string name);
    /// The events posted since the last drain, oldest first; the queue is empty afterwards.
    std::vector<std::string> drain();
    std::size_t size() const { return queue_.size(); }

  private:
    std::deque<std::string> queue_;
};

}  // namespace engine
