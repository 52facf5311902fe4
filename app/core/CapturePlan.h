#pragma once
// The pictures the built-in player asks the window for (--capture DIR): each named moment
// once per run, saved as DIR/<name>.png by the window after it has drawn the frame.
#include <set>
#include <string>

namespace app {

class CapturePlan {
  public:
    /// `folder` empty: no pictures at all. The folder is made when missing.
    explicit CapturePlan(std::string folder);

    bool enabled() const { return !folder_.empty(); }
    /// Asks for the picture `name` unless it was asked for before. True when asked now.
    bool ask(const std::string& name);
    bool asked(const std::string& name) const { return asked_.count(name) != 0; }
    /// The path the window should save next; empty when nothing is waiting.
    const std::string& pending() const { return pending_; }
    /// The window has dealt with the pending picture.
    void done() { pending_.clear(); }

  private:
    std::string folder_;
    std::string pending_;
    std::set<std::string> asked_;
};

}  // namespace app
