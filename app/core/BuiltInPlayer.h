#pragma once
// The built-in player (--autoplay): it plays the real game through the same input a person
// uses. After every frame it reads what the screen shows (which screens are up, the wheel's
// price and the wallet, the cards' texts), waits a person's reaction time once the screen has
// settled, and presses one on-screen button by its object (ButtonPresser). It never calls
// game code.
//
// What it does, screen by screen: the menu spins the wheel while the wallet can pay and the
// spin button takes presses, collects each prize with its OK button, then presses Play; a card
// pick takes a new tank first, otherwise the upgrade it judges best (CardJudge); a victory
// goes on to the next battle, a defeat back to the menu. Each finished battle prints one JSON
// line (BattleWatch); with --battles N the run ends once the N-th battle has been left.
//
// With --capture DIR it also asks the window for pictures of those moments (CapturePlan), and
// makes a few detours for screens a battle does not bring by itself, once each: it pauses one
// battle (the HUD's pause button) for the pause screen, opens the settings panel from the menu
// and closes it again, and taps a deployed tank for its range ring.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/Autoplay.h"
#include "app/core/BattleWatch.h"
#include "app/core/ButtonPresser.h"
#include "app/core/CapturePlan.h"
#include "app/core/Options.h"
#include "engine/Handle.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace app {

class BuiltInPlayer final : public Autoplayer {
  public:
    BuiltInPlayer(const Options& options, std::ostream& results);

    void afterFrame(engine::World& world) override;
    bool finished() const override { return finished_; }
    std::string captureRequest() const override { return captures_.pending(); }
    void captureTaken(bool saved) override;

    /// Frames the player waits once a screen has settled before it presses (a person's
    /// reaction, a third of a second); the card row also needs a frame to lay itself out.
    static constexpr int kReactionFrames = 20;

  private:
    /// What the screen shows, most pressing first, and the button that answers it.
    enum class Screen {
        Nothing,
        Notice,
        Settings,
        Defeat,
        Victory,
        Pause,
        Prize,
        CardPick,
        Battle,
        WheelTurning,
        Menu,
    };
    struct View {
        Screen screen = Screen::Nothing;
        engine::Button* button = nullptr;  // what the player would press now, if anything
    };

    View look(engine::World& world);
    View lookAtMenu(engine::World& world);
    View lookAtCards(engine::World& world);
    void act(engine::World& world, const View& view);
    /// Asks for the picture of this moment when --capture wants one; true when it did.
    bool capture(engine::World& world, const View& view);
    bool battleWorthAPicture(engine::World& world) const;
    bool upgradeOnShow(engine::World& world) const;
    bool laterWaveAnnounced(engine::World& world) const;
    bool battleHintShown(engine::World& world) const;
    bool coolingPictureDue(engine::World& world) const;
    bool fieldInView(engine::World& world) const;
    /// Opens a screen only a picture needs (see above); true when it acted.
    bool takeDetourForAPicture(engine::World& world, const View& view);
    bool tapATank(engine::World& world);

    void followScene(engine::World& world);
    void watchBattle(engine::World& world);
    void touchDone(engine::World& world);
    int battleNumber(engine::World& world) const;
    void press(engine::World& world, engine::Button& button, bool leavesBattle);
    void warnOnce(engine::World& world, const std::string& line);

    std::optional<int> battleLimit_;
    std::ostream& results_;
    ButtonPresser presser_;
    CapturePlan captures_;
    BattleWatch watch_;
    /// A handle into the scene seen last; it empties when the scene is reloaded.
    engine::ObjectRef sceneMark_;
    bool battleDoneInScene_ = false;
    int currentBattle_ = 0;

    Screen settledOn_ = Screen::Nothing;
    int settledFrames_ = 0;
    /// Cards clicked on this pick that left it open (a deployment with no free point).
    std::vector<int> triedCards_;
    bool pausedOnce_ = false;
    bool settingsOpened_ = false;
    bool tankTapped_ = false;

    bool leavingBattle_ = false;
    int battlesLeft_ = 0;  // battles left behind (next battle or back to the menu)
    int battlesPlayed_ = 0;
    std::map<int, int> attempts_;
    bool finished_ = false;
    std::vector<std::string> warned_;
};

}  // namespace app
