#pragma once
// A run that cannot start (or finish) as asked: the message for standard error and the exit
// status (2 for bad input such as a broken scene or settings file, 1 for the rest).
#include <stdexcept>
#include <string>

namespace app {

class StartupError : public std::runtime_error {
  public:
    StartupError(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

}  // namespace app
