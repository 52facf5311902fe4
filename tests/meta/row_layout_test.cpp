// RowLayout: the active children stand in a centred row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/WorldFixture.h"

namespace {

// Five cards in a row container, all hidden at first, each at its own height.
const char* const kRow = R"({
  "objects": [
    { "name": "Row", "position": [540, 960], "components": [{ "type": "RowLayout", "spacing": 300 }],
      "children": [
        { "name": "A", "active": false, "position": [7, 1, 0] },
        { "name": "B", "active": false, "position": [7, 2, 0] },
        { "name": "C", "active": false, "position": [7, 3, 0] },
        { "name": "D", "active": false, "position": [7, 4, 0] },
        { "name": "E", "active": false, "position": [7, 5, 0] }
      ] }
  ]
})";

struct RowCase {
    std::vector<std::string> shown;
    std::vector<float> xs;  // of the shown ones, in the same order
};

class RowLayoutTest : public testing_support::WorldFixture,
                      public ::testing::WithParamInterface<RowCase> {
  protected:
    engine::GameObject& row() { return *scene().roots()[0]; }
    engine::GameObject& card(const std::string& name) { return *row().child(name); }
};

TEST_P(RowLayoutTest, ShownChildrenAreCentredInHierarchyOrder) {
    loadSceneText(kRow);
    // The card pick shows its cards in a random order; the row follows the hierarchy.
    for (auto it = GetParam().shown.rbegin(); it != GetParam().shown.rend(); ++it)
        card(*it).setActive(true);
    step();
    for (std::size_t i = 0; i < GetParam().shown.size(); ++i) {
        const engine::GameObject& c = card(GetParam().shown[i]);
        EXPECT_FLOAT_EQ(c.localPosition().x, GetParam().xs[i]) << c.name();
        EXPECT_FLOAT_EQ(c.localPosition().y, static_cast<float>(c.name()[0] - 'A' + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowLayoutTest,
                         ::testing::Values(RowCase{{"B", "D", "E"}, {-300, 0, 300}},
                                           RowCase{{"A", "C"}, {-150, 150}}, RowCase{{"E"}, {0}}));

class RowLayoutScene : public testing_support::WorldFixture {};

TEST_F(RowLayoutScene, HiddenChildrenKeepTheirPlacesAndTheRowFollowsAtTimeScaleZero) {
    loadSceneText(kRow);
    engine::GameObject& row = *scene().roots()[0];
    world->time().setTimeScale(0);
    row.child("A")->setActive(true);
    row.child("C")->setActive(true);
    step();
    EXPECT_FLOAT_EQ(row.child("A")->localPosition().x, -150);
    EXPECT_FLOAT_EQ(row.child("B")->localPosition().x, 7);
    row.child("A")->setActive(false);
    step();
    EXPECT_FLOAT_EQ(row.child("C")->localPosition().x, 0);
    EXPECT_FLOAT_EQ(row.child("A")->localPosition().x, -150);
    world->time().setTimeScale(1);
}

}  // namespace
