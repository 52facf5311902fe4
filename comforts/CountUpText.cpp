/*
 * Samples the source's number each frame into a queue of timed values and moves the label toward
 * the newest one that is at least `delay` old. onFirstFrame must seed the queue, since onFrame
 * reads its back; target() always leaves one entry.
 */
#include "comforts/CountUpText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Format.h"
#include "engine/World.h"

namespace comforts {

namespace {
// Text with no leading number, or one too large for int, gives `otherwise`.
int numberIn(const std::string& text, int otherwise) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return otherwise;
    }
}
}  // namespace

void CountUpText::reflect(engine::FieldVisitor& f) {
    f.field("source", source);
    f.field("label", label);
    f.field("delay", delay);
    f.field("seconds", seconds);
    f.field("fromZero", fromZero);
    f.field("shown", shown);
}

void CountUpText::onFirstFrame() {
    const int start = numberIn(source->text, 0);
    show(fromZero ? 0 : start);
    seen_ = {{world().time().now(), start}};
}

void CountUpText::onFrame() {
    const int now = numberIn(source->text, shown);
    // Replacing the queue also drops gains still waiting out their delay.
    if (now < seen_.back().second)
        seen_ = {{-std::numeric_limits<float>::infinity(), now}};  // a spend: due at once
    else if (now > seen_.back().second)
        seen_.emplace_back(world().time().now(), now);
    const int goal = target();
    if (goal <= shown) {
        show(goal);
        return;
    }
    // Fast enough to catch up with the whole gain in `seconds`, and at least one a frame.
    counting_ +=
        static_cast<float>(goal - shown) * world().time().frameTime() / std::max(seconds, 0.01f);
    // A gap of 100 at 0.02 s a frame and `seconds` 0.5 adds 4; the fraction carries over.
    const int step = std::max(1, static_cast<int>(counting_));
    counting_ -= std::floor(counting_);
    // Without this test the minimum step of one would keep counting while time stands still.
    if (world().time().frameTime() > 0) show(std::min(goal, shown + step));
}

int CountUpText::target() {
    const float due = world().time().now() - delay;
    while (seen_.size() > 1 && seen_[1].first <= due)
        seen_.pop_front();
    return seen_.front().first <= due ? seen_.front().second : shown;
}

void CountUpText::show(int value) {
    shown = value;
    label->text = engine::formatInt(value);
}

}  // namespace comforts
