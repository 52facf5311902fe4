#pragma once
// Typed facts for whoever wants to hear them. The game declares its facts as small structs in
// the folder that owns them (battle/BattleEvents.h, ...) and posts each one once, where it
// happens; any number of listeners (sound, the built-in player, helpers) hear it at once, in
// the order they started listening. The game never reads an event back, so a run with nobody
// listening (headless, tests) plays the same.
//
// Listeners are presentation and bookkeeping: they must not change the scene. One that throws
// is reported with a warning line and the rest still hear the event; the game's own operation
// carries on as if nobody listened.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

class EventBus {
    struct Slot {
        std::function<void(const void*)> hear;
        bool live = true;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

  public:
    explicit EventBus(Log& log) : log_(log) {}
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    /// Keeps a listener subscribed for as long as it lives; move it into whatever owns the
    /// listener so the two end together.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept {
            cancel();
            slot_ = std::move(other.slot_);
            return *this;
        }
        ~Subscription() { cancel(); }
        /// Stops listening at once, also from inside the listener.
        void cancel() {
            if (auto slot = slot_.lock()) slot->live = false;
            slot_.reset();
        }

      private:
        friend class EventBus;
        explicit Subscription(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
        std::weak_ptr<Slot> slot_;
    };

    /// Calls `listener` for every Event posted from now on until the subscription ends. A
    /// listener added while an Event is being heard hears the next one.
    template <class Event>
    [[nodiscard]] Subscription listen(std::function<void(const Event&)> listener) {
        auto slot = std::make_shared<Slot>();
        slot->hear = [listener = std::move(listener)](const void* e) {
            listener(*static_cast<const Event*>(e));
        };
        Slots& slots = slots_[&key<Event>];
        prune(slots);
        slots.push_back(slot);
        return Subscription(slot);
    }

    /// Tells every listener of Event, in the order they started listening.
    template <class Event>
    void post(const Event& event) {
        const auto it = slots_.find(&key<Event>);
        if (it == slots_.end() || it->second.empty()) return;
        deliver(it->second, &event);
    }

  private:
    template <class Event>
    static constexpr char key = 0;

    void deliver(const Slots& slots, const void* event);
    static void prune(Slots& slots);

    Log& log_;
    std::unordered_map<const void*, Slots> slots_;
};

}  // namespace engine
