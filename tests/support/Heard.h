#pragma once
// The events of one type a test has heard since it started listening, oldest first.
#include <utility>
#include <vector>

#include "engine/EventBus.h"

namespace testing_support {

template <class Event>
class Heard {
  public:
    explicit Heard(engine::EventBus& events)
        : subscription_(events.listen<Event>([this](const Event& e) { heard_.push_back(e); })) {}
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

    const std::vector<Event>& all() const { return heard_; }
    std::size_t count() const { return heard_.size(); }
    /// What was heard so far; forgotten afterwards.
    std::vector<Event> take() { return std::exchange(heard_, {}); }

  private:
    std::vector<Event> heard_;
    engine::EventBus::Subscription subscription_;
};

}  // namespace testing_support
