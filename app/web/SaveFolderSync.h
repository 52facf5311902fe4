#pragma once
// Keeps the save folder of the page in the browser's IndexedDB. The folder is an IDBFS mount:
// files live in memory and reach IndexedDB only when copied out, which is asynchronous. A copy
// is asked for after every flush of the game's stores and when the page is hidden or closed;
// one copy runs at a time and a request made during it starts another when it ends, so the
// last flush always reaches IndexedDB.
#include <functional>
#include <string>

namespace app {

class SaveFolderSync {
  public:
    /// The folder the page keeps its save and preferences in.
    static constexpr const char* kFolder = "/save";

    /// Mounts the folder and reads it back from IndexedDB, then calls `ready` (once, when the
    /// copy in has ended, well or not: a page without IndexedDB plays on a folder in memory).
    static void mount(std::function<void()> ready);
    /// Called by the browser when the copy in has ended.
    static void mounted(bool ok, const std::string& error);

    /// Asks for a copy out; starts it at once unless one is running.
    static void request();
    /// Called by the browser when a copy out has ended.
    static void copied(bool ok, const std::string& error);
};

}  // namespace app
