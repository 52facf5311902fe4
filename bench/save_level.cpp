// bench_save_level: writes "CurrentLevel" into a progress database (made when missing), so
// that a headless run of the real scene starts at that battle.
//
//   bench_save_level PATH LEVEL
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/ProgressStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bench_save_level PATH LEVEL\n", stderr);
        return 2;
    }
    const int level = std::atoi(argv[2]);
    if (level < 1) {
        std::fputs("bench_save_level: LEVEL is a battle number from 1\n", stderr);
        return 2;
    }
    engine::Log log;
    engine::OpenedStore opened = engine::openProgressStore(argv[1], log);
    // The key's text is the game's (progression/ProgressKeys.h); the engine alone is linked here.
    opened.store->setInt("CurrentLevel", level);
    opened.store->flush();
    return 0;
}
