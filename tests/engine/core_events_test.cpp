// The typed event channel: every listener of a type hears each post once, in the order it
// started listening; other types, ended subscriptions and failing listeners leave the rest
// alone.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EventBus.h"
#include "engine/Log.h"

namespace {

// Posts two small event types through an EventBus and checks who hears them. Listeners append a
// text to the shared heard list, so one comparison covers the receivers, the number of calls and
// their order. Subscriptions are kept in variables because listening ends when one is destroyed,
// cancelled or assigned over.
struct Shot {
    int kind;
};
struct Kill {};

class EventBusTest : public ::testing::Test {
  protected:
    EventBusTest() {
        log.setQuiet(true);
        log.setCapture(true);
    }
    // Must stay declared before bus, which is constructed with it: members are built in this order
    // and destroyed in reverse, so the log outlives the channel.
    engine::Log log;
    engine::EventBus bus{log};
    std::vector<std::string> heard;
};

TEST_F(EventBusTest, EveryListenerHearsInTheOrderItStartedListeningAndOnlyItsOwnType) {
    auto a =
        bus.listen<Shot>([&](const Shot& s) { heard.push_back("a" + std::to_string(s.kind)); });
    auto b =
        bus.listen<Shot>([&](const Shot& s) { heard.push_back("b" + std::to_string(s.kind)); });
    auto k = bus.listen<Kill>([&](const Kill&) { heard.push_back("kill"); });
    bus.post(Shot{2});
    bus.post(Kill{});
    bus.post(Shot{3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "kill", "a3", "b3"}));
}

TEST_F(EventBusTest, NobodyListeningIsFine) {
    bus.post(Shot{1});
    EXPECT_TRUE(log.captured().empty());
}

TEST_F(EventBusTest, AnEndedSubscriptionHearsNothingMore) {
    {
        // Ends at the closing brace, so it hears the first post but not the one at the end of the
        // test.
        auto scoped = bus.listen<Kill>([&](const Kill&) { heard.push_back("scoped"); });
        bus.post(Kill{});
    }
    auto cancelled = bus.listen<Kill>([&](const Kill&) { heard.push_back("cancelled"); });
    cancelled.cancel();
    auto replaced = bus.listen<Kill>([&](const Kill&) { heard.push_back("first"); });
    // The assignment ends the old subscription and keeps the new one, so the last post adds
    // "second" and no "first".
    replaced = bus.listen<Kill>([&](const Kill&) { heard.push_back("second"); });
    bus.post(Kill{});
    EXPECT_EQ(heard, (std::vector<std::string>{"scoped", "second"}));
}

TEST_F(EventBusTest, ListenersMayStartAndStopListeningWhileTheyHear) {
    engine::EventBus::Subscription late;
    // Declared before its listener so that the callback can capture it by reference and cancel it
    // from inside. Both handles also have to outlast the callback, or the late listener would end
    // with it.
    engine::EventBus::Subscription self;
    auto first = bus.listen<Kill>([&](const Kill&) { heard.push_back("first"); });
    self = bus.listen<Kill>([&](const Kill&) {
        heard.push_back("once");
        self.cancel();
        late = bus.listen<Kill>([&](const Kill&) { heard.push_back("late"); });
    });
    // The first post gives "first" and "once"; the second gives "first" and "late", as the middle
    // listener has cancelled itself.
    bus.post(Kill{});
    bus.post(Kill{});
    // The late listener misses the post it was added in.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "once", "first", "late"}));
}

TEST_F(EventBusTest, AFailingListenerIsReportedAndTheOthersStillHear) {
    // Registered first on purpose: the listener after it hears the post only if the channel
    // carries on past the exception.
    auto failing = bus.listen<Kill>([](const Kill&) { throw std::runtime_error("no counter"); });
    auto after = bus.listen<Kill>([&](const Kill&) { heard.push_back("after"); });
    EXPECT_NO_THROW(bus.post(Kill{}));
    EXPECT_EQ(heard, std::vector<std::string>{"after"});
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_EQ(log.captured()[0].text, "event listener: no counter");
}

TEST_F(EventBusTest, ASubscriptionMayOutliveItsChannel) {
    engine::EventBus::Subscription kept;
    {
        engine::EventBus shortLived(log);
        // The channel is destroyed at the closing brace while this subscription is still held.
        kept = shortLived.listen<Kill>([](const Kill&) {});
    }
    kept.cancel();  // nothing left to tell, and nothing freed twice
}

}  // namespace
