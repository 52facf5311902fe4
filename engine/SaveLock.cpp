#include "engine/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

SaveLock::SaveLock(const std::string& path) {
    // Non-blocking: the caller has made sure it is a regular file, and a lock is never waited
    // for.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) taken_ = errno != EWOULDBLOCK;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), taken_(other.taken_) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        taken_ = other.taken_;
    }
    return *this;
}

}  // namespace engine
