#pragma once
// Which game plays on a save: the first to open it holds an advisory lock on the file for the
// whole run, so a second game on the same save can tell and keep its run in memory instead of
// overwriting the first one's progress key by key. The lock is flock(2), apart from SQLite's
// own fcntl locks, and the descriptor is closed only after SQLite has closed the file.
#include <string>

namespace engine {

class SaveLock {
  public:
    SaveLock() = default;
    /// Tries to take the lock on the file at `path` without waiting.
    explicit SaveLock(const std::string& path);
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// False when another game holds the file (a file that cannot be opened at all counts as
    /// free: its store will say what is wrong with it).
    bool taken() const { return taken_; }

  private:
    int fd_ = -1;
    bool taken_ = true;
};

}  // namespace engine
