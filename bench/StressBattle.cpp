/*
 * Holds a set number of enemies in a running scene by cloning two templates. Each frame runs the
 * world, then replaces the enemies lost, then lets in the next newcomers. The last two steps share
 * fielded_: replacements restore the live count to it and newcomers raise it. One seed feeds both
 * the world and the generator that picks places and speeds.
 */
#include "bench/StressBattle.h"

#include "app/core/Registration.h"
#include "battle/Tags.h"
#include "battle/enemyHealth.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

namespace {

constexpr int kWalkerEvery = 4;   // one enemy in four stops and shoots
constexpr float kSlowest = 0.5f;  // speed spread, as factors of the template's speed
constexpr float kFastest = 1.5f;

engine::Platform quietPlatform(std::uint64_t seed) {
    engine::Platform platform;
    auto log = std::make_unique<engine::Log>();
    log->setQuiet(true);  // the splinter shell logs every shot; the figure is not the terminal's
    platform.log = std::move(log);
    platform.settings = std::make_unique<engine::MemoryStore>();
    platform.seed = seed;
    return platform;
}

}  // namespace

StressBattle::StressBattle(int enemies, std::uint64_t seed)
    : target_(enemies),
      random_(static_cast<std::mt19937::result_type>(seed)),
      registry_(app::makeGameRegistry()) {
    loader_ = std::make_unique<engine::SceneLoader>(registry_, SHIPGUARD_SOURCE_DIR "/bench");
    world_ = std::make_unique<engine::World>(quietPlatform(seed));
    // Set before loadScene, which builds the scene through it.
    world_->setSceneBuilder([this](engine::Scene& scene) {
        loader_->loadFile(scene, SHIPGUARD_SOURCE_DIR "/bench/scenes/stress.json");
    });
    world_->loadScene("stress");
    rocket_ = world_->scene().findTemplate("Rocket");
    walker_ = world_->scene().findTemplate("Walker");
    if (!rocket_ || !walker_) throw engine::EngineError("stress.json lacks Rocket or Walker");
    // An enemy of the scene's own would count as live but not in fielded_, and so hide a loss from
    // refill().
    if (liveEnemies() != 0) throw engine::EngineError("stress.json places enemies of its own");
}

StressBattle::~StressBattle() = default;

float StressBattle::columnTop() const {
    // Height is count over density times width: 100 enemies give 1 + 100 / (1.25 * 8) = 11.
    return kColumnBottom + static_cast<float>(target_) / (kDensity * 2 * kColumnHalfWidth);
}

void StressBattle::spawn(float y) {
    std::uniform_real_distribution<float> across(-kColumnHalfWidth, kColumnHalfWidth);
    std::uniform_real_distribution<float> pace(kSlowest, kFastest);
    // Clones 0, 4, 8 and so on are walkers. The count runs on through replacements whatever kind
    // was lost, so the quarter holds for the clones made, not for those alive.
    const engine::GameObject& kind = (spawned_++ % kWalkerEvery == 0) ? *walker_ : *rocket_;
    // Turned by 90 degrees about z, as the game's spawner turns its clones.
    engine::GameObject& enemy =
        world_->scene().clone(kind, {across(random_), y, 0}, engine::Quat::aroundZ(90));
    enemy.require<battle::enemyHealth>().speed *= pace(random_);
}

long long StressBattle::liveEnemies() const {
    // Compacted at the end of every frame: between frames its entries are the live enemies.
    return static_cast<long long>(world_->scene().behavioursOf<battle::enemyHealth>().size());
}

void StressBattle::spawnFirstComers() {
    // framesRun_ is already 1 on the first call. With 100 enemies, frame 1 brings 100 * 1 / 120 =
    // 0, frame 2 the first one, and frame 120 exactly 100, so rounding loses none.
    if (framesRun_ > kSpawnFrames) return;
    // Their share of the N so far, less those already made: every frame a few.
    const auto due = static_cast<long long>(target_) * framesRun_ / kSpawnFrames;
    std::uniform_real_distribution<float> height(kColumnBottom, columnTop());
    for (; fielded_ < due; ++fielded_)
        spawn(height(random_));
}

void StressBattle::refill() {
    // Measured against fielded_, not target_, or the first refill would put all the enemies at the
    // top at once.
    for (long long missing = fielded_ - liveEnemies(); missing > 0; --missing)
        spawn(columnTop());
}

void StressBattle::frame() {
    world_->frame(kFrame);
    refill();
    ++framesRun_;
    spawnFirstComers();
}

void StressBattle::run(int frames) {
    for (int i = 0; i < frames; ++i)
        frame();
}

StressCensus StressBattle::census() const {
    const engine::Scene& scene = world_->scene();
    const int projectileLayer = scene.physics().layerIndex("Projectile");
    StressCensus c;
    for (const auto& root : scene.roots()) {
        ++c.objects;
        // Enemies are tested first, so none is counted as a projectile too.
        if (battle::isEnemy(*root)) {
            ++c.enemies;
            if (auto* health = root->get<battle::enemyHealth>(); health && health->isStopped)
                ++c.stopped;
        } else if (root->layer() == projectileLayer && root->get<engine::Collider>()) {
            ++c.projectiles;
        }
    }
    c.bodies = scene.physics().bodyCount();
    c.behaviours = scene.behaviourCount();
    return c;
}

}  // namespace bench
