// shipguard: the window by default, or the headless runner (--headless). `--help` lists the
// options; a command-line error prints the list on standard error and exits with status 2.
// Built twice: as shipguard, which hands window runs to the window program, and as that
// program (shipguard-window, SHIPGUARD_WINDOW_PROGRAM), the one linked with SDL.
#include <iostream>
#include <string>
#include <vector>

#include "app/core/Headless.h"
#include "app/core/Options.h"
#include "app/core/PathCheck.h"

#ifdef SHIPGUARD_WINDOW_PROGRAM
#include "app/frontend/Window.h"
#else
#include "app/WindowProgram.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedOptions parsed = app::parseOptions(args, app::Environment::current());
    if (!parsed.error.empty()) {
        std::cerr << "shipguard: " << parsed.error << "\n\n" << app::usageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "shipguard " << SHIPGUARD_VERSION << "\n";
        return 0;
    }
    if (const std::string problem = app::checkPaths(parsed.options); !problem.empty()) {
        std::cerr << "shipguard: " << problem << "\n\n" << app::usageText();
        return 2;
    }
    if (parsed.options.headless) return app::runHeadless(parsed.options);
#ifdef SHIPGUARD_WINDOW_PROGRAM
    return app::runWindow(parsed.options);
#else
    return app::runWindowProgram(argv);
#endif
}
