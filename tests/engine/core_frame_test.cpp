// The frame loop: the order of moments, activation through parents, time scale 0.
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

std::vector<std::string>* journal = nullptr;

void note(const std::string& s) {
    if (journal) journal->push_back(s);
}

/// Writes every moment it sees as "<label>.<moment>".
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
  public:
    std::string label;
    void onCreate() override { note(label + ".create"); }
    void onActivate() override { note(label + ".activate"); }
    void onDeactivate() override { note(label + ".deactivate"); }
    void onFirstFrame() override { note(label + ".first"); }
    void onFrame() override { note(label + ".frame"); }
    void onPhysicsTick() override { note(label + ".tick"); }
    void onDestroy() override { note(label + ".destroy"); }
    void reflect(engine::FieldVisitor& f) override { f.field("label", label); }
};

class FrameTest : public WorldFixture {
  protected:
    FrameTest() { journal = &seen; }
    ~FrameTest() override { journal = nullptr; }

    Recorder& recorder(engine::GameObject& o, const std::string& label) {
        auto& r = o.add<Recorder>();
        r.label = label;
        return r;
    }
    std::vector<std::string> seen;
};

TEST_F(FrameTest, LoadRunsEveryCreationBeforeAnyActivationAndFirstFrameBeforeTheFirstTick) {
    buildScene([&](engine::Scene& s) {
        recorder(s.create("A"), "a");
        recorder(s.create("B"), "b");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.create", "b.create", "a.activate", "b.activate"}));
    seen.clear();
    step(1, 0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.first", "b.first", "a.tick", "b.tick", "a.frame",
                                              "b.frame"}));
}

}  // namespace
