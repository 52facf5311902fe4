/*
 * Bridges C++ and Emscripten's asynchronous FS.syncfs. Each script block starts a copy and returns
 * at once; its callback comes back through the extern "C" functions at the end, which forward to
 * mounted or copied. Two flags keep the copies out from overlapping.
 */
#include "app/web/SaveFolderSync.h"

#include <emscripten.h>

#include <iostream>
#include <utility>

namespace app {

namespace {

std::function<void()> onMounted;
bool copying = false;
bool wanted = false;

void startCopy() {
    copying = true;
    // Cleared before the copy starts, so a request made while it runs sets the flag again and is
    // not lost.
    wanted = false;
    EM_ASM({
        FS.syncfs(
            false, function(error) {
                const text = error ? String(error.message || error) : "";
                Module.ccall("shipguard_save_copied", null, [ "number", "string" ],
                             [ error ? 0 : 1, text ]);
            });
    });
}

}  // namespace

void SaveFolderSync::mount(std::function<void()> ready) {
    onMounted = std::move(ready);
    // Passing true to syncfs loads IndexedDB into memory; startCopy passes false for the opposite
    // direction.
    EM_ASM(
        {
            const folder = UTF8ToString($0);
            FS.mkdir(folder);
            FS.mount(IDBFS, {}, folder);
            FS.syncfs(
                true, function(error) {
                    const text = error ? String(error.message || error) : "";
                    Module.ccall("shipguard_save_mounted", null, [ "number", "string" ],
                                 [ error ? 0 : 1, text ]);
                });
        },
        kFolder);
}

void SaveFolderSync::mounted(bool ok, const std::string& error) {
    if (!ok)
        std::cerr << "warning: the saved progress could not be read from IndexedDB: " << error
                  << "\n";
    // The exchange empties onMounted before the call, so the callback cannot run twice.
    if (onMounted) std::exchange(onMounted, {})();
}

// Three requests during one copy lead to a single further copy, which carries the files as they
// are by then.
void SaveFolderSync::request() {
    if (copying)
        wanted = true;
    else
        startCopy();
}

void SaveFolderSync::copied(bool ok, const std::string& error) {
    copying = false;
    if (!ok)
        std::cerr << "warning: the saved progress could not be written to IndexedDB: " << error
                  << "\n";
    if (wanted) startCopy();
}

}  // namespace app

extern "C" {

// KEEPALIVE stops the linker from dropping a function that only script calls by name.
EMSCRIPTEN_KEEPALIVE void shipguard_save_mounted(int ok, const char* error) {
    app::SaveFolderSync::mounted(ok != 0, error ? error : "");
}

EMSCRIPTEN_KEEPALIVE void shipguard_save_copied(int ok, const char* error) {
    app::SaveFolderSync::copied(ok != 0, error ? error : "");
}
}
