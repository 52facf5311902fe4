/*
 * Plays the game by a fixed round after each frame: finish a touch in progress, notice a reloaded
 * scene, keep the battle's notes, read the screen, and then either ask for a picture or press a
 * button. look reduces the scene to one View, a screen and the button that answers it, and capture
 * and act both work from that same View. The settled-frame count ties the rounds together: it
 * restarts when the screen changes and delays both pictures and presses. Presses take several
 * rounds, so their outcome is handled later, in touchDone.
 */
#include "app/core/BuiltInPlayer.h"

#include "progression/StoredBattle.h"

#include <algorithm>
#include <cmath>

#include "app/core/CardJudge.h"
#include "app/core/SceneLook.h"
#include "battle/EnemySpawner.h"
#include "battle/Projectile.h"
#include "battle/TurretFireCycle.h"
#include "battle/enemyHealth.h"
#include "comforts/CoolingStripes.h"
#include "comforts/EscapeCloses.h"
#include "comforts/HintSequence.h"
#include "comforts/PreferenceToggle.h"
#include "comforts/RangeRing.h"
#include "comforts/WaveBanner.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/ui/Slider.h"
#include "meta/ClickSwitch.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "meta/DefeatScreen.h"
#include "meta/LevelsManager.h"
#include "meta/PauseMenu.h"
#include "meta/PlayerNotice.h"
#include "meta/WheelOfFortune.h"
#include "progression/CardManager.h"
#include "progression/CardsUpgrades.h"
#include "progression/GameSettings.h"
#include "progression/ProgressKeys.h"

namespace app {

namespace {

using progression::TankKind;

/// The title and description a card shows for a new tank.
constexpr const char* kNewTankText = "new tower";
/// The wheel picture is taken a second into the spin, while the disc turns fast.
constexpr int kWheelPictureFrames = 60;
/// The victory picture waits three seconds, until the coins earned have counted up; the
/// player holds its press on the screen's button until then.
constexpr int kTallyPictureFrames = 180;

/// The kind a candidate card shows: the last of its kind flags, as its offer is made last.
TankKind shownKind(const progression::CardManager& card) {
    TankKind kind = TankKind::Shooter;
    // Indexed by the numeric value of TankKind, so the order here must match that enum.
    const bool flags[] = {card.Shooter, card.Laser, card.Gun, card.Splinter};
    for (TankKind k : progression::kTankKinds)
        if (flags[static_cast<int>(k)]) kind = k;
    return kind;
}

/// The statistics of the deployed tank of `kind`, as its turret holds them.
TankStats deployedStats(const engine::Scene& scene, TankKind kind) {
    // Without a deployed tank of this kind the statistics keep their defaults.
    TankStats stats;
    const engine::GameObject* tank = scene.find(progression::GameSettings::cloneName(kind));
    if (const auto* turret = tank ? tank->get<battle::TurretFireCycle>() : nullptr) {
        stats.bps = turret->bps;
        stats.damage = turret->gunDMG;
        stats.cooldown = turret->cooldownTime;
        stats.magazine = turret->shotsBeforeCooldown;
    }
    return stats;
}

/// Whether `object` or anything under it carries a T, shown or not.
template <class T>
bool holds(const engine::GameObject& object) {
    if (object.get<T>()) return true;
    for (const auto& child : object.children())
        if (holds<T>(*child)) return true;
    return false;
}

/// A panel that closes by its own button and holds the preference toggles: the settings.
bool isSettingsPanel(const engine::GameObject& object) {
    return object.get<comforts::EscapeCloses>() && holds<comforts::PreferenceToggle>(object);
}

/// A button a person could press now whose switch shows a panel that `is` accepts.
template <class Accepts>
engine::Button* buttonShowing(const engine::Scene& scene, Accepts is) {
    // The switch's targets are examined even while hidden, since the panel wanted here is usually
    // one that is not open yet.
    for (meta::ClickSwitch* sw : look::activeBehaviours<meta::ClickSwitch>(scene)) {
        engine::Button* button = look::pressable(sw->button);
        if (!button) continue;
        for (const engine::ObjectRef& shows : sw->show)
            if (const engine::GameObject* o = shows.tryGet(); o && is(*o)) return button;
    }
    return nullptr;
}

/// The settings panel's own close button while the panel is up, else nullptr.
engine::Button* settingsCloseButton(const engine::Scene& scene) {
    for (comforts::EscapeCloses* panel : look::activeBehaviours<comforts::EscapeCloses>(scene))
        if (isSettingsPanel(panel->object())) return look::pressable(panel->closeButton);
    // The first settings panel found decides. If its button cannot be pressed the answer is
    // nullptr, and look then goes on to the other screens.
    return nullptr;
}

bool rangeRingShown(const engine::Scene& scene) {
    // The ring's own object is tested as well, because the component being active does not mean
    // that its ring is on show.
    for (const auto* range : look::activeBehaviours<comforts::RangeRing>(scene))
        if (const engine::Sprite* ring = range->ring.tryGet();
            ring && ring->object().activeInScene())
            return true;
    return false;
}

/// A tank half way through its cooldown: the striped gauge visibly filling, still some way
/// from the colour it turns just before the tank is ready.
bool coolingHalfWay(const engine::Scene& scene) {
    for (const auto* cooling : look::activeBehaviours<comforts::CoolingStripes>(scene)) {
        const auto* turret = cooling->turret.tryGet();
        const engine::Slider* gauge = turret ? turret->cooldownSlider.tryGet() : nullptr;
        if (!look::shown(cooling->stripes) || !gauge) continue;
        // The gauge runs from 0 to 1: at 0.5 the tank qualifies, at 0.9 it is too close to ready.
        const float filled = gauge->normalizedValue();
        if (filled >= 0.4f && filled <= 0.8f) return true;
    }
    return false;
}

/// The deployed tank nearest the middle of the field, whose ring and statistics fit best.
const comforts::RangeRing* middleTank(const engine::Scene& scene) {
    const comforts::RangeRing* best = nullptr;
    // Distance is measured along x from 0, so tanks at -2 and 5 give the one at -2. On a tie the
    // earlier one stays.
    for (const auto* range : look::activeBehaviours<comforts::RangeRing>(scene))
        if (!best || std::abs(range->object().position().x) < std::abs(best->object().position().x))
            best = range;
    return best;
}

// Writes to `button` only on a find and overwrites an earlier one, so the last match wins, across
// calls too: look asks for card prizes after coin prizes, and a card prize's button takes
// precedence.
template <class Prize>
void topPrizeButton(const engine::Scene& scene, engine::Button*& button) {
    for (Prize* prize : look::activeBehaviours<Prize>(scene))
        if (engine::Button* ok = look::pressable(prize->okButton)) button = ok;
}

}  // namespace

// The results stream is held by reference and must outlive the player.
BuiltInPlayer::BuiltInPlayer(const Options& options, std::ostream& results)
    : battleLimit_(options.battles), results_(results), captures_(options.captureFolder) {}

// The order matters: the scene is checked before the battle's notes, so that a reload ends the old
// notes before new ones can begin, and both run before the wait for a picture.
void BuiltInPlayer::afterFrame(engine::World& world) {
    if (finished_ || !world.hasScene()) return;
    if (presser_.busy()) {
        presser_.afterFrame(world);
        // While a touch is under way nothing else is read, not even the battle's notes; the events
        // still reach the watch and are collected afterwards.
        if (presser_.busy()) return;
        touchDone(world);
        if (finished_) return;
    }
    followScene(world);
    watchBattle(world);
    // A picture is waiting to be taken: the notes above go on, but no screen is read and no frame
    // is counted.
    if (!captures_.pending().empty()) return;

    const View view = look(world);
    if (view.screen != settledOn_) {
        settledOn_ = view.screen;
        settledFrames_ = 0;
        // The tried cards belong to one pick, so they are forgotten once another screen has come
        // up.
        triedCards_.clear();
    }
    // The first look at a screen counts as 1, so looks 1 to 19 return here and the 20th acts. A
    // press does not restart the count: if the same screen is still up afterwards, the player acts
    // again without a new wait.
    if (++settledFrames_ < kReactionFrames) return;
    // Pictures come before presses, since a press could take away the screen to be shown.
    if (capture(world, view)) return;
    act(world, view);
}

void BuiltInPlayer::captureTaken(bool saved) {
    (void)saved;  // the window has said why in the log; the player goes on either way
    captures_.done();
}

// --- reading the screen ----------------------------------------------------------------------

BuiltInPlayer::View BuiltInPlayer::look(engine::World& world) {
    // The first match wins, so overlapping screens are settled by the order of these checks. A
    // screen may be returned with a null button; it then still hides the ones below it, and the
    // player waits on it.
    const engine::Scene& scene = world.scene();
    for (meta::PlayerNotice* notice : look::activeBehaviours<meta::PlayerNotice>(scene))
        if (look::shown(notice->panel)) return {Screen::Notice, look::pressable(notice->okButton)};
    if (engine::Button* close = settingsCloseButton(scene)) return {Screen::Settings, close};
    for (meta::DefeatScreen* defeat : look::activeBehaviours<meta::DefeatScreen>(scene))
        return {Screen::Defeat, look::pressable(defeat->MenuButton)};
    // The victory screen is reached through an active spawner, and an active spawner is also what
    // marks a battle as shown. This check therefore has to come before the one for Screen::Battle,
    // or a won battle would look like one still going on.
    for (battle::EnemySpawner* spawner : look::activeBehaviours<battle::EnemySpawner>(scene)) {
        if (!look::shown(spawner->victoryscreen)) continue;
        const auto* levels = look::firstActive<meta::LevelsManager>(scene);
        return {Screen::Victory, levels ? look::pressable(levels->nextLevelButton) : nullptr};
    }
    if (auto* pause = look::firstActive<meta::PauseMenu>(scene))
        return {Screen::Pause, look::pressable(pause->ResumeButton)};

    // Prizes are recognised by a pressable OK button alone; a prize without one lets the checks
    // below decide.
    engine::Button* prize = nullptr;
    topPrizeButton<meta::CoinFortune>(scene, prize);
    topPrizeButton<progression::CardsUpgrades>(scene, prize);
    if (prize) return {Screen::Prize, prize};

    if (View cards = lookAtCards(world); cards.screen != Screen::Nothing) return cards;
    if (BattleWatch::battleShown(scene)) return {Screen::Battle, nullptr};
    return lookAtMenu(world);
}

BuiltInPlayer::View BuiltInPlayer::lookAtCards(engine::World& world) {
    const engine::Scene& scene = world.scene();
    // The two lists grow together, so an index into the offers is also an index into the buttons.
    std::vector<CardOffer> offers;
    std::vector<engine::Button*> buttons;
    for (progression::CardManager* card : look::activeBehaviours<progression::CardManager>(scene)) {
        engine::Button* button = look::pressable(card->button);
        if (!button) continue;
        CardOffer offer;
        offer.kind = shownKind(*card);
        offer.description = look::text(card->cardDescription);
        // The card's text is what tells a new tank from an upgrade. An upgrade also carries the
        // statistics of the tank it would improve.
        offer.newTank = offer.description == kNewTankText;
        if (!offer.newTank) offer.stats = deployedStats(scene, offer.kind);
        offers.push_back(offer);
        buttons.push_back(button);
    }
    if (offers.empty()) return {};
    // The choice and the tried cards are positions in this list of pressable cards, not in the
    // scene's full list. A negative choice leaves the pick on screen with nothing to press.
    const int choice = chooseCard(offers, triedCards_);
    return {Screen::CardPick, choice < 0 ? nullptr : buttons[static_cast<std::size_t>(choice)]};
}

BuiltInPlayer::View BuiltInPlayer::lookAtMenu(engine::World& world) {
    const engine::Scene& scene = world.scene();
    if (const auto* wheel = look::firstActive<meta::WheelOfFortune>(scene)) {
        const meta::CoinMaster* wallet = meta::CoinMaster::instance.tryGet();
        // Wallet and price are read from their labels, as a person would. If either gives no
        // number the wheel is not spun.
        const std::optional<int> coins = wallet ? look::number(wallet->coinText) : std::nullopt;
        const std::optional<int> price = look::number(wheel->priceText);
        // With 250 coins and a price of 100 the player spins; with 50 coins it falls through to
        // Play. Equal amounts are enough to spin.
        if (engine::Button* spin = look::pressable(wheel->spinButton);
            spin && coins && price && *coins >= *price)
            return {Screen::Menu, spin};
        const engine::Button* spin = wheel->spinButton.tryGet();
        const engine::Button* battle = wheel->battleButton.tryGet();
        // Both buttons disabled at once is taken as the sign of a turning wheel. With either of
        // them enabled, the Play button is looked for instead.
        if (spin && battle && !spin->interactable && !battle->interactable)
            return {Screen::WheelTurning, nullptr};
    }
    if (const auto* levels = look::firstActive<meta::LevelsManager>(scene))
        if (engine::Button* play = look::pressable(levels->PlayButton)) return {Screen::Menu, play};
    return {};
}

// --- acting ------------------------------------------------------------------------------------

void BuiltInPlayer::act(engine::World& world, const View& view) {
    // Detours go first, because the usual answer to the menu would start a battle before the
    // settings had been opened.
    if (takeDetourForAPicture(world, view)) return;
    if (!view.button) {
        if (view.screen == Screen::Victory) {
            warnOnce(world, "autoplay: the victory screen offers no next battle");
            // With a battle limit the run ends here instead of waiting for a button forever;
            // without one the player keeps looking.
            if (battleLimit_) finished_ = true;
        }
        return;
    }
    if (view.screen == Screen::CardPick) {
        // Remember the card: if the pick stays open, the next look takes another.
        const auto cards = look::activeBehaviours<progression::CardManager>(world.scene());
        int index = 0;
        for (progression::CardManager* card : cards) {
            // Skips the same cards as lookAtCards, so that the positions agree. With three cards
            // of which the first cannot be pressed, pressing the third records 1, its place among
            // the two offered.
            if (!look::pressable(card->button)) continue;
            if (look::pressable(card->button) == view.button) triedCards_.push_back(index);
            ++index;
        }
    }
    press(world, *view.button, view.screen == Screen::Victory || view.screen == Screen::Defeat);
}

void BuiltInPlayer::press(engine::World& world, engine::Button& button, bool leavesBattle) {
    // Noted when the press starts and used when it ends: the battle counts as left only once the
    // press has landed, in touchDone.
    leavingBattle_ = leavesBattle;
    if (!presser_.press(world, button))
        warnOnce(world, "autoplay: cannot press " + button.object().path());
}

void BuiltInPlayer::touchDone(engine::World& world) {
    // A press that missed its button changes no counts. The screen is read again in the same
    // round, and the player may try once more.
    if (!presser_.lastPressLanded()) {
        warnOnce(world, "autoplay: the press on " + presser_.lastTarget() +
                            " went to something on top of it");
        return;
    }
    if (!leavingBattle_) return;
    leavingBattle_ = false;
    ++battlesLeft_;
    // Counts battles left, not battles finished, so the last result screen has been answered
    // before the run ends. With a limit of 2 the first departure gives 1 and play goes on; the
    // second gives 2 and ends it.
    if (battleLimit_ && battlesLeft_ >= *battleLimit_) finished_ = true;
}

// --- detours for pictures ----------------------------------------------------------------------

// Screens the game shows only when asked, once each: the pause screen (after the battle's
// picture), the settings panel (after the menu's) and a tapped tank's range ring (after the
// pause).
bool BuiltInPlayer::takeDetourForAPicture(engine::World& world, const View& view) {
    if (!captures_.enabled()) return false;
    const engine::Scene& scene = world.scene();
    if (view.screen == Screen::Menu && captures_.asked("menu") && !settingsOpened_) {
        // Set before the button is looked for, so a menu without one costs a single warning and
        // the player then goes on to spin or play.
        settingsOpened_ = true;
        if (engine::Button* settings = buttonShowing(scene, isSettingsPanel)) {
            press(world, *settings, false);
            return true;
        }
        warnOnce(world, "autoplay: the menu offers no settings button");
    }
    if (view.screen != Screen::Battle) return false;
    // Waits for the battle's picture, which needs the running field that the pause would stop.
    if (captures_.asked("battle") && !pausedOnce_) {
        pausedOnce_ = true;
        // The pause button is found by what it shows, a panel with a PauseMenu on the object
        // itself, not by its name.
        auto isPause = [](const engine::GameObject& o) {
            return o.get<meta::PauseMenu>() != nullptr;
        };
        if (engine::Button* pause = buttonShowing(scene, isPause)) {
            press(world, *pause, false);
        } else {
            world.input().pressKey(engine::Key::Escape);  // the HUD has no pause button
        }
        return true;
    }
    // A stopped game or a covered field postpones the tap to a later frame.
    if (pausedOnce_ && !tankTapped_ && world.time().timeScale() > 0 && fieldInView(world))
        return tapATank(world);
    return false;
}

bool BuiltInPlayer::tapATank(engine::World& world) {
    const comforts::RangeRing* range = middleTank(world.scene());
    const engine::Camera* camera = world.mainCamera();
    if (!range || !camera) return false;
    // Set only once a tank and a camera are at hand; until then the detour stays open and is tried
    // again in later frames.
    tankTapped_ = true;
    const engine::GameObject& tank = range->object();
    // The tank is no UI button, so it is touched at the point where the camera draws its position.
    presser_.touch(world, camera->worldToScreen(tank.position()), tank.path());
    return true;
}

// --- pictures ----------------------------------------------------------------------------------

bool BuiltInPlayer::capture(engine::World& world, const View& view) {
    if (!captures_.enabled()) return false;
    // True keeps act from running in this round. In each case the condition stands before the
    // request, so a picture is not asked for until its moment has come.
    switch (view.screen) {
        case Screen::Menu:
            return captures_.ask("menu");
        case Screen::WheelTurning:
            // Needs a longer wait than the usual 20 frames: the count has to reach 60 on this
            // screen.
            return settledFrames_ >= kWheelPictureFrames && captures_.ask("wheel");
        case Screen::Prize:
            return captures_.ask("prize");
        case Screen::CardPick:
            // The second request is reached only if the first one was not made, so a round asks
            // for at most one picture. The battle's chain below works the same way.
            return captures_.ask("card_pick") ||
                   (upgradeOnShow(world) && captures_.ask("card_pick_upgrade"));
        case Screen::Battle:
            return (battleWorthAPicture(world) && captures_.ask("battle")) ||
                   (laterWaveAnnounced(world) && captures_.ask("wave_banner")) ||
                   (battleHintShown(world) && captures_.ask("first_battle_hint")) ||
                   (rangeRingShown(world.scene()) && captures_.ask("range_ring")) ||
                   (coolingPictureDue(world) && captures_.ask("cooling"));
        case Screen::Pause:
            return captures_.ask("pause");
        case Screen::Settings:
            return captures_.ask("settings");
        case Screen::Victory:
            if (captures_.asked("victory")) return false;
            // Up to frame 179 this returns true without asking for anything, which alone holds
            // back the press. From frame 180 the picture is asked for, and once that is done the
            // check above lets the player go on.
            return settledFrames_ < kTallyPictureFrames || captures_.ask("victory");
        case Screen::Defeat:
            return captures_.ask("defeat");
        default:
            return false;
    }
}

bool BuiltInPlayer::upgradeOnShow(engine::World& world) const {
    // One upgrade among the cards is enough, even beside new tanks.
    for (const auto* card : look::activeBehaviours<progression::CardManager>(world.scene()))
        if (look::text(card->cardDescription) != kNewTankText) return true;
    return false;
}

bool BuiltInPlayer::battleHintShown(engine::World& world) const {
    // Looks at the single steps, since an active sequence may have none of them on show.
    for (const auto* hints : look::activeBehaviours<comforts::HintSequence>(world.scene()))
        for (const auto& step : hints->steps)
            if (look::shown(step)) return true;
    return false;
}

// A wave after the first, its banner up (the first one's comes while the pick is open).
bool BuiltInPlayer::laterWaveAnnounced(engine::World& world) const {
    // Wave 2 is the first to qualify; a banner without a spawner cannot tell its wave and is
    // passed over.
    for (const auto* banner : look::activeBehaviours<comforts::WaveBanner>(world.scene()))
        if (look::shown(banner->banner) && banner->spawner && banner->spawner->labelledWave() >= 2)
            return true;
    return false;
}

// Once the range ring has had its picture and gone: a cooling tank in the thick of the battle.
bool BuiltInPlayer::coolingPictureDue(engine::World& world) const {
    const engine::Scene& scene = world.scene();
    // Waiting for the ring to go keeps it out of this picture, and asking for its picture first
    // keeps the two in order.
    return captures_.asked("range_ring") && !rangeRingShown(scene) && coolingHalfWay(scene) &&
           fieldInView(world);
}

// No wave banner or hint over the field.
bool BuiltInPlayer::fieldInView(engine::World& world) const {
    // Banners of the first wave do not count as covering the field here.
    return !laterWaveAnnounced(world) && !battleHintShown(world);
}

// Two tanks or more, several shots in the air and a few enemies with their health bars, nothing
// over them.
bool BuiltInPlayer::battleWorthAPicture(engine::World& world) const {
    const engine::Scene& scene = world.scene();
    // A time scale of 0 means the game stands still, for example behind an open panel, so such a
    // moment is refused however full the field is.
    return world.time().timeScale() > 0 && look::countActive<battle::TurretFireCycle>(scene) >= 2 &&
           look::countActive<battle::enemyHealth>(scene) >= 3 &&
           look::countActive<battle::Projectile>(scene) >= 4 && fieldInView(world);
}

// --- the battle's notes ------------------------------------------------------------------------

void BuiltInPlayer::followScene(engine::World& world) {
    // A live handle to the scene's first root object stands for "still the same scene"; what
    // follows runs when it is empty, at the start and after a reload.
    if (sceneMark_.valid()) return;
    if (watch_.watching()) {
        // Drops the old battle's subscriptions and lets watchBattle begin afresh in the new scene.
        watch_.abandon();
        world.log().warn("autoplay: the battle was left without a result");
    }
    battleDoneInScene_ = false;
    settledOn_ = Screen::Nothing;
    settledFrames_ = 0;
    const auto& roots = world.scene().roots();
    // A scene without roots leaves the mark empty, so this runs again in the next round.
    if (!roots.empty()) sceneMark_ = roots.front()->ref();
}

void BuiltInPlayer::watchBattle(engine::World& world) {
    // The spawner can stay active behind the victory screen. Without battleDoneInScene_ the
    // finished battle would be begun a second time.
    if (!watch_.watching() && !battleDoneInScene_ && BattleWatch::battleShown(world.scene())) {
        watch_.begin(world);
        // Read at the start and kept, so the result names the battle that was begun even if the
        // game's number has moved on by its end.
        currentBattle_ = battleNumber(world);
    }
    if (!watch_.watching()) return;
    std::optional<BattleResult> result = watch_.finish(world);
    if (!result) return;
    battleDoneInScene_ = true;
    // The run number counts all results, the attempt those of one battle number: losing battle 3
    // and then winning it gives attempts 1 and 2, while the run number rises by one each time.
    result->run = ++battlesPlayed_;
    result->battle = currentBattle_;
    result->attempt = ++attempts_[currentBattle_];
    const std::string line = resultLine(*result);
    // Flushed line by line, so a program reading the output gets each result when its battle ends.
    results_ << line << '\n' << std::flush;
    world.log().info("autoplay: " + line);
}

int BuiltInPlayer::battleNumber(engine::World& world) const {
    if (const auto* levels = look::firstActive<meta::LevelsManager>(world.scene()))
        return levels->currentLevel;
    // Without an active LevelsManager the stored number has to serve.
    return progression::storedBattle(world);
}

void BuiltInPlayer::warnOnce(engine::World& world, const std::string& line) {
    // Compares the whole text, so the same trouble with another button is still reported. This
    // matters because act can meet the same trouble in every frame.
    if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
    warned_.push_back(line);
    world.log().warn(line);
}

}  // namespace app
