#pragma once
// The window lives in a program of its own (shipguard-window, the only one linked with SDL),
// so that a headless run loads none of the window's libraries. shipguard hands every window
// run to it, with the same arguments and the assets folder this program would use.

namespace app {

/// Replaces this process with the window program: beside this one in a build folder, or in
/// the installed libexec folder. Returns only when there is none or it cannot be started, with
/// the exit status (2: this build has no window; 1: it would not start), said on standard error.
int runWindowProgram(char** argv);

}  // namespace app
