// Scene objects: look-ups, transforms through parents, cloning, destruction and handles.
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Tween.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

/// A behaviour with references of every kind, to see how a clone remaps them.
class Linker : public engine::Component {
    ENGINE_COMPONENT(Linker)
  public:
    int hitPoints = 10;
    std::string label = "start";
    engine::ObjectRef muzzle;  // inside the tree
    engine::ObjectRef target;  // outside the tree
    engine::Ref<Linker> peer;  // a behaviour inside the tree
    std::vector<engine::Ref<Linker>> friends;
    std::vector<engine::ObjectRef> marks;
    // Stays -1 until onCreate runs, which is how a test sees that a template never got that
    // moment.
    int createdWithHitPoints = -1;
    int activations = 0;

    // Takes a snapshot, so a clone shows whether its fields were already filled in when onCreate
    // ran: 42 if they were, the default 10 if not.
    void onCreate() override { createdWithHitPoints = hitPoints; }
    void onActivate() override { ++activations; }
    // createdWithHitPoints and activations are left out on purpose: they record what happened to
    // this very object and are not data to carry over.
    void reflect(engine::FieldVisitor& f) override {
        f.field("hitPoints", hitPoints);
        f.field("label", label);
        f.field("muzzle", muzzle);
        f.field("target", target);
        f.field("peer", peer);
        f.field("friends", friends);
        f.field("marks", marks);
    }
};

/// Records what the world can see of the object while its destruction is pending.
class DestroyWatcher : public engine::Component {
    ENGINE_COMPONENT(DestroyWatcher)
  public:
    // Shared by all watchers and used without a null check, so a test must point it at a live
    // vector before a watcher is deactivated or destroyed.
    static inline std::vector<std::string>* journal = nullptr;
    void onDeactivate() override { journal->push_back("deactivate"); }
    void onDestroy() override {
        // Looks the object up by its own name from inside its destruction; "no" means that other
        // code can no longer find it at this point.
        journal->push_back(std::string("destroy, found: ") +
                           (scene().find(object().name()) ? "yes" : "no"));
    }
};

/// Does the things a death handler does: leaves an effect behind, asks for more destruction,
/// starts a tween and a routine on itself.
class DeathWork : public engine::Component {
    ENGINE_COMPONENT(DeathWork)
  public:
    engine::ObjectRef effect;
    void onDestroy() override {
        // The copy is an object of its own, placed where the dying one stands, and is the one
        // thing here that must survive. effect must be set, since get() throws on an empty
        // reference.
        scene().clone(effect.get(), object().position(), engine::Quat::identity());
        // Asks again for a destruction already under way, which must not run this handler a second
        // time.
        scene().destroy(object());
        // The child goes with its parent anyway, so this request overlaps with the one in
        // progress. The object must have a child named "Bar", as the result is dereferenced.
        scene().destroy(*object().child("Bar"));
        scene().tweens().moveTo(object(), {5, 5, 0}, 1, engine::Ease::Linear);
        startRoutine(Linger());
        // Switching the object back on must not rescue it, nor the tween and routine just started.
        object().setActive(true);
    }

  private:
    // Endless, so a routine count of 0 can only mean that the object's end took the routine along.
    engine::Routine Linger() {
        for (;;)
            co_await engine::nextFrame();
    }
};

class SceneTest : public WorldFixture {};

TEST_F(SceneTest, FindLooksAtActiveObjectsByNameDepthFirstAndByPath) {
    buildScene([](engine::Scene& s) {
        auto& canvas = s.create("Canvas");
        // Three objects share the name Target, and the tags tell which one a look-up returned.
        // This one is nested but belongs to the first root, so a breadth-first search would return
        // "root" instead.
        s.create("Target", &canvas).tag = "first";
        s.create("Target").tag = "root";
        auto& hidden = s.create("Hidden");
        s.create("Secret", &hidden);
        // Secret stays active itself and is hidden only through its parent, so the look-ups below
        // must test activity up the tree.
        hidden.setActive(false);
        // A template is kept apart from the scene's objects: find passes over it and findTemplate
        // returns it.
        s.createTemplate("Target");
    });
    ASSERT_NE(scene().find("Target"), nullptr);
    EXPECT_EQ(scene().find("Target")->tag, "first") << "depth-first over the roots in order";
    EXPECT_EQ(scene().find("Canvas/Target")->tag, "first");
    EXPECT_EQ(scene().find("/Canvas/Target")->tag, "first");
    EXPECT_EQ(scene().find("Hidden"), nullptr);
    EXPECT_EQ(scene().find("Secret"), nullptr);
    EXPECT_EQ(scene().find("Hidden/Secret"), nullptr);
    EXPECT_EQ(scene().find("Canvas/Nothing"), nullptr);
    // require is for names that must exist: it throws where find returns null.
    EXPECT_THROW(scene().require("Nothing"), engine::MissingReference);
    EXPECT_NE(scene().require("Canvas").child("Target"), nullptr);
    EXPECT_EQ(scene().findTemplate("Target")->isTemplate(), true);
    EXPECT_EQ(scene().require("Canvas/Target").path(), "Canvas/Target");
}

TEST_F(SceneTest, WorldTransformGoesThroughTheParents) {
    buildScene([](engine::Scene&) {});
    auto& parent = scene().create("P");
    parent.setLocalPosition({1, 2, 0});
    parent.setLocalRotation(engine::Quat::aroundZ(90));
    parent.setLocalScale({2, 2, 1});
    auto& child = scene().create("C", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalRotation(engine::Quat::aroundZ(30));

    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // moved by (1, 2, 0), which gives (1, 4, 0). The order matters: moving before turning would
    // land elsewhere. The angles add up, 90 + 30 = 120.
    engine::Vec3 p = child.position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(child.eulerAngles().z, 120, 1e-3);
    EXPECT_NEAR(child.up().x, -std::sin(120 * engine::kDeg2Rad), 1e-5);
    EXPECT_EQ(child.lossyScale(), (engine::Vec3{2, 2, 1}));

    // The same path backwards: (-3, 2) less the parent's (1, 2) is (-4, 0), turned back by 90
    // degrees it is (0, 4), and divided by the scale of 2 it is (0, 2).
    child.setPosition({-3, 2, 0});
    EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.localPosition().y, 2, 1e-5);
    // A world angle of 45 under a parent at 90 is -45 locally, and Euler angles are reported as
    // 315 rather than as a negative number.
    child.setRotation(engine::Quat::aroundZ(45));
    EXPECT_NEAR(child.localEulerAngles().z, 315, 1e-3);
}

TEST_F(SceneTest, ADrawnScaleOffsetMovesAndScalesOnlyThePictureOfTheObjectAndItsChildren) {
    buildScene([](engine::Scene&) {});
    auto& parent = scene().create("P");
    parent.setLocalPosition({1, 2, 0});
    parent.setLocalRotation(engine::Quat::aroundZ(90));
    auto& child = scene().create("C", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalScale({2, 2, 1});

    // The offset is added to the parent's scale for drawing only: 1 - 0.5 = 0.5. The child's (1,
    // 0, 0) becomes (0.5, 0, 0), then (0, 0.5, 0) after the turn, and is drawn at (1, 2.5, 0); its
    // scale of 2 is drawn as 2 * 0.5 = 1. z has no offset and stays 1.
    parent.setDrawnScaleOffset({-0.5f, -0.5f, 0});
    // The picture: the child sits half as far out, at half its size.
    const engine::Vec3 drawn = child.drawnPosition();
    EXPECT_NEAR(drawn.x, 1, 1e-5);
    EXPECT_NEAR(drawn.y, 2.5f, 1e-5);
    EXPECT_EQ(child.drawnLossyScale(), (engine::Vec3{1, 1, 1}));
    // An object's own scale works around its own origin, so the parent is drawn smaller but in the
    // same place.
    EXPECT_EQ(parent.drawnPosition(), parent.position());
    // The game: nothing moved.
    const engine::Vec3 real = child.position();
    EXPECT_NEAR(real.x, 1, 1e-5);
    EXPECT_NEAR(real.y, 3, 1e-5);
    EXPECT_EQ(child.lossyScale(), (engine::Vec3{2, 2, 1}));
    EXPECT_EQ(parent.localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(SceneTest, ACloneRemapsReferencesIntoItsOwnTreeAndKeepsOutsideOnes) {
    engine::GameObject* outside = nullptr;
    engine::GameObject* prefab = nullptr;
    buildScene([&](engine::Scene& s) {
        outside = &s.create("Base");
        prefab = &s.createTemplate("Tank");
        prefab->tag = "Player";
        prefab->setLayer(3);
        prefab->setLocalScale({2, 2, 1});
        auto& turret = s.createTemplateChild(*prefab, "Turret");
        auto& muzzle = s.createTemplateChild(turret, "Muzzle");
        // Inactive and disabled states are set inside the template to see that the clone takes
        // them over part by part.
        muzzle.setActive(false);
        auto& root = prefab->add<Linker>();
        auto& inner = turret.add<Linker>();
        inner.setEnabled(false);
        root.hitPoints = 42;
        root.label = "tank";
        root.muzzle = muzzle.ref();
        root.target = outside->ref();
        root.peer = inner;
        // One list points down the tree and back at its own holder, the next mixes inside and
        // outside targets, so each element has to be remapped on its own and the order kept.
        root.friends = {inner, root};
        root.marks = {muzzle.ref(), outside->ref()};
    });
    auto& tank = scene().clone(*prefab, {1, 2, 0}, engine::Quat::aroundZ(90));

    EXPECT_EQ(tank.name(), "Tank(Clone)");
    EXPECT_EQ(tank.tag, "Player");
    EXPECT_EQ(tank.layer(), 3);
    EXPECT_EQ(tank.localScale(), (engine::Vec3{2, 2, 1}));
    EXPECT_EQ(tank.position(), (engine::Vec3{1, 2, 0}));
    EXPECT_NEAR(tank.eulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(tank.isTemplate());
    auto* turret = tank.child("Turret");
    auto* muzzle = tank.child("Turret/Muzzle");
    // Stops here if a child is missing, because both pointers are dereferenced below.
    ASSERT_TRUE(turret && muzzle);
    EXPECT_FALSE(muzzle->activeSelf());

    auto& copy = tank.require<Linker>();
    auto& innerCopy = turret->require<Linker>();
    EXPECT_EQ(copy.hitPoints, 42);
    EXPECT_EQ(copy.label, "tank");
    EXPECT_EQ(copy.createdWithHitPoints, 42) << "moments run after the fields are copied";
    EXPECT_EQ(copy.activations, 1);
    // References to parts of the template now lead to the matching parts of the clone, while the
    // one to Base, outside the tree, still leads to Base.
    EXPECT_EQ(copy.muzzle.tryGet(), muzzle);
    EXPECT_EQ(copy.target.tryGet(), outside);
    EXPECT_EQ(copy.peer.tryGet(), &innerCopy);
    ASSERT_EQ(copy.friends.size(), 2u);
    EXPECT_EQ(copy.friends[0].tryGet(), &innerCopy);
    EXPECT_EQ(copy.friends[1].tryGet(), &copy);
    EXPECT_EQ(copy.marks[0].tryGet(), muzzle);
    EXPECT_EQ(copy.marks[1].tryGet(), outside);
    EXPECT_FALSE(innerCopy.enabled());
    EXPECT_EQ(prefab->require<Linker>().createdWithHitPoints, -1) << "templates have no moments";
}

TEST_F(SceneTest, ACloneUnderAParentKeepsItsLocalPlacementAndFollowsTheParentsActivity) {
    engine::GameObject* prefab = nullptr;
    buildScene([&](engine::Scene& s) {
        prefab = &s.createTemplate("Card");
        prefab->setLocalPosition({0, 5, 0});
        prefab->add<Linker>();
    });
    auto& container = scene().create("Container");
    container.setLocalPosition({10, 0, 0});
    // Must come before the clone, so that the card is born under an inactive parent and its
    // onActivate has to wait for the parent.
    container.setActive(false);
    auto& card = scene().clone(*prefab, container);
    EXPECT_EQ(card.name(), "Card(Clone)");
    // Without a position argument the template's local (0, 5, 0) is kept and the container's (10,
    // 0, 0) is added.
    EXPECT_EQ(card.position(), (engine::Vec3{10, 5, 0}));
    EXPECT_EQ(card.require<Linker>().activations, 0);
    container.setActive(true);
    EXPECT_EQ(card.require<Linker>().activations, 1);

    // Here the position is a world position although a parent is given: the copy stands at (1, 1,
    // 0) and not at (11, 1, 0).
    auto& placed = scene().clone(*prefab, {1, 1, 0}, engine::Quat::identity(), container);
    EXPECT_EQ(placed.parent(), &container);
    EXPECT_EQ(placed.position(), (engine::Vec3{1, 1, 0}));
}

TEST_F(SceneTest, ACloneOfASceneObjectGetsItsCurrentFieldsAndItsOwnName) {
    buildScene([](engine::Scene& s) { s.create("Enemy").add<Linker>().hitPoints = 7; });
    auto& source = scene().require("Enemy");
    // Changed after the scene was built, so a copy with 7 would come from the starting state and
    // not from the live object.
    source.require<Linker>().hitPoints = 3;
    auto& copy = scene().clone(source, {}, engine::Quat::identity());
    EXPECT_EQ(copy.require<Linker>().hitPoints, 3);
    EXPECT_EQ(scene().find("Enemy(Clone)"), &copy);
}

TEST_F(SceneTest, DestructionTakesEffectAfterTheStepAndEmptiesEveryHandle) {
    std::vector<std::string> journal;
    DestroyWatcher::journal = &journal;
    buildScene([](engine::Scene& s) {
        auto& shot = s.create("Shot");
        s.create("Trail", &shot);
        shot.add<DestroyWatcher>();
        shot.add<Linker>();
    });
    auto& shot = scene().require("Shot");
    // The handles are taken before the destruction: one to the object, one to a child that nobody
    // destroys by name, and one to a behaviour. All three must turn invalid together.
    engine::ObjectRef handle = shot.ref();
    engine::ObjectRef childHandle = shot.child("Trail")->ref();
    engine::Ref<Linker> linker = shot.require<Linker>();
    scene().destroy(shot);

    EXPECT_TRUE(shot.destroyRequested());
    EXPECT_TRUE(handle.valid());
    EXPECT_EQ(scene().find("Shot"), &shot) << "still there until the step ends";
    // The reference shot is dead after this step, so from here on only the handles and the scene
    // are asked.
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"deactivate", "destroy, found: no"}));
    EXPECT_FALSE(handle.valid());
    EXPECT_FALSE(childHandle.valid());
    EXPECT_FALSE(linker.valid());
    EXPECT_THROW(linker.get(), engine::MissingReference);
    EXPECT_EQ(scene().find("Shot"), nullptr);
    EXPECT_TRUE(scene().roots().empty());
    for (auto* c : scene().behaviours())
        EXPECT_NE(c, nullptr) << "the list is compacted";
    // The journal is a local vector, so the static pointer must be cleared before it goes out of
    // scope.
    DestroyWatcher::journal = nullptr;
}

// The full behaviour list is walked by no phase, so its gaps wait until they are an eighth of
// it; the count and the walked lists never show them.
TEST_F(SceneTest, TheFullBehaviourListKeepsItsGapsUntilTheyAreAnEighthOfIt) {
    // With 16 entries an eighth is 2 gaps. Being constexpr, the number can be read in the lambda
    // below without a capture.
    constexpr int kShots = 16;
    buildScene([](engine::Scene& s) {
        for (int i = 0; i < kShots; ++i)
            s.create("Shot" + std::to_string(i)).add<Linker>();
    });
    // One gap in 16 is under an eighth, so 16 entries stay. The second makes 2 in 16 and the list
    // shrinks to 14. The third is again a lone gap, 1 in 14, so 14 entries stay while 13
    // behaviours live.
    const struct {
        int destroyed;  // in all, one more each row
        std::size_t entries;
    } rows[] = {{1, kShots}, {2, kShots - 2}, {3, kShots - 2}};
    for (const auto& row : rows) {
        scene().destroy(scene().require("Shot" + std::to_string(row.destroyed - 1)));
        step(1);
        EXPECT_EQ(scene().behaviours().size(), row.entries) << row.destroyed << " destroyed";
        EXPECT_EQ(scene().behaviourCount(), static_cast<std::size_t>(kShots - row.destroyed));
        EXPECT_EQ(scene().behavioursOf<Linker>().size(),
                  static_cast<std::size_t>(kShots - row.destroyed))
            << "a walked list is compacted every frame";
    }
}

TEST_F(SceneTest, WorkDoneInsideOnDestroyNeverOutlivesTheObject) {
    buildScene([](engine::Scene& s) {
        auto& fx = s.createTemplate("Explosion");
        auto& enemy = s.create("Enemy");
        enemy.setLocalPosition({2, 3, 0});
        s.create("Bar", &enemy);
        enemy.add<DeathWork>().effect = fx.ref();
    });
    scene().destroy(scene().require("Enemy"));
    // The first step carries out the destruction; the further ones give leftover work of the
    // handler time to show itself.
    step(3);
    EXPECT_EQ(scene().find("Enemy"), nullptr);
    ASSERT_NE(scene().find("Explosion(Clone)"), nullptr);
    EXPECT_EQ(scene().find("Explosion(Clone)")->position(), (engine::Vec3{2, 3, 0}));
    EXPECT_EQ(scene().tweens().count(), 0u);
    EXPECT_EQ(world->routineCount(), 0u);
    // The explosion's clone is the only root left: the enemy is gone, and the template does not
    // count as one.
    EXPECT_EQ(scene().roots().size(), 1u);
}

TEST_F(SceneTest, DelayedDestructionCountsGameTimeAndStandsStillAtTimeScaleZero) {
    buildScene([](engine::Scene& s) { s.create("Effect"); });
    engine::ObjectRef effect = scene().require("Effect").ref();
    scene().destroy(effect.get(), 0.5f);
    // These 20 default steps must stay under 0.5 s, and the 10 after the pause must bring the
    // total to it.
    step(20);
    EXPECT_TRUE(effect.valid());
    world->time().setTimeScale(0);
    step(100);
    EXPECT_TRUE(effect.valid());
    world->time().setTimeScale(1);
    step(10);
    EXPECT_FALSE(effect.valid());
}

TEST_F(SceneTest, SetParentKeepsTheWorldPlacement) {
    buildScene([](engine::Scene& s) {
        auto& slot = s.create("Slot");
        slot.setLocalPosition({5, 5, 0});
        slot.setLocalRotation(engine::Quat::aroundZ(90));
        s.create("Tank").setLocalPosition({1, 0, 0});
    });
    auto& tank = scene().require("Tank");
    auto& slot = scene().require("Slot");
    // The local placement is recomputed so that the tank stays at (1, 0, 0). From the slot it is
    // (-4, -5) away, and turned back by 90 degrees that makes a local position of (-5, 4, 0).
    tank.setParent(&slot);
    EXPECT_EQ(tank.parent(), &slot);
    EXPECT_NEAR(tank.position().x, 1, 1e-5);
    EXPECT_NEAR(tank.position().y, 0, 1e-5);
    EXPECT_EQ(scene().find("Slot/Tank"), &tank);
    // The tank is already a child of the slot, so this would close a loop of parents, and it is
    // refused with an exception.
    EXPECT_THROW(slot.setParent(&tank), engine::EngineError);
    tank.setParent(nullptr);
    EXPECT_EQ(scene().roots().size(), 2u);
}

}  // namespace
