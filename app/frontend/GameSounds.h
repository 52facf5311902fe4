#pragma once
// Which sound the game's facts make: listens to the game's events for as long as it lives and
// plays the matching effect of the SoundPlayer at once.
#include <string>
#include <vector>

#include "app/frontend/SoundPlayer.h"
#include "engine/EventBus.h"

namespace app {

class GameSounds {
  public:
    GameSounds(engine::EventBus& events, SoundPlayer& sound);

  private:
    /// Plays `effect` for every Event.
    template <class Event>
    void playOn(engine::EventBus& events, std::string effect);

    SoundPlayer& sound_;
    std::vector<engine::EventBus::Subscription> subscriptions_;
};

}  // namespace app
