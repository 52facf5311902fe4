#pragma once
// The replays folder beside the save: the window's last run is always recorded there, so a
// player who meets a fault can send it, and "Save replay" keeps a copy of the run so far under
// the date and the battle.
#include <string>

#include "engine/Log.h"

namespace app {

/// "replays" in the save's folder.
std::string replaysFolder(const std::string& savePath);

/// Where a window run records itself: last.shipguard-replay in the replays folder, the run
/// before's moved aside to previous.shipguard-replay (a player who restarts after a fault
/// still has it). Empty, with the reason in `problem`, when the folder cannot be made.
std::string lastRunReplay(const std::string& savePath, std::string& problem);

/// Copies the recording so far into the replays folder as "2026-12-24 10-32 battle 3.shipguard-
/// replay" (a second one in the same minute gets "(2)"). The copy's path; empty, said in the
/// log, when it could not be made.
std::string keepReplay(const std::string& recording, const std::string& savePath, int battle,
                       engine::Log& log);

}  // namespace app
