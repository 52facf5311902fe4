/*
 * Ties the pause to the panel's activation and draws the cards by shuffling indices, so `cards`
 * itself keeps the designer's order.
 */
#include "progression/CardDisplay.h"

#include <numeric>
#include <utility>

#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace progression {

void CardDisplay::reflect(engine::FieldVisitor& f) {
    f.field("cards", cards);
}

void CardDisplay::onActivate() {
    world().time().setTimeScale(0);
    std::vector<int> order(static_cast<std::size_t>(candidates_));
    std::iota(order.begin(), order.end(), 0);
    Shuffle(order);
    // The first three entries of a shuffled permutation are distinct, so no card comes up twice.
    for (int k = 0; k < kShown; ++k)
        engine::at(cards, engine::at(order, k), "cards").get().setActive(true);
}

void CardDisplay::onDeactivate() {
    for (engine::ObjectRef& card : cards)
        card.get().setActive(false);
    world().time().setTimeScale(1);
}

void CardDisplay::Shuffle(std::vector<int>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        // The range includes i, so an entry may keep its place; the last step can only swap with
        // itself.
        const int r = world().random().range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
    }
}

}  // namespace progression
