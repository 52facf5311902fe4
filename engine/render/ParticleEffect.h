#pragma once
// A simple particle emitter simulated by the engine on game time; the front end draws the
// live particles. play() includes the effects on child objects; stop() ends emission and
// lets emitted particles live out their lifetime.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class ParticleEffect : public Component {
    ENGINE_COMPONENT(ParticleEffect)
  public:
    /// Bounds that keep a designer's (or game code's) huge burst or rate from eating all
    /// memory: the loader refuses a burst or rate above kMaxBurst / kMaxRate; at run time one
    /// play or frame emits at most kMaxBurst particles and an effect holds at most
    /// kMaxParticles (emission past it is dropped, not owed).
    static constexpr int kMaxBurst = 10000;
    static constexpr float kMaxRate = 100000;
    static constexpr std::size_t kMaxParticles = 20000;

    // Designer values.
    bool playOnCreate = false;
    bool looping = true;
    float duration = 1;       ///< seconds of emission per cycle
    float rate = 20;          ///< particles per second while emitting
    int burst = 0;            ///< particles emitted at once when play starts
    float lifetime = 0.5f;    ///< seconds a particle lives
    float speed = 2;          ///< world units per second, in a random direction
    float spread = 360;       ///< degrees around the object's up axis
    float startSize = 0.15f;  ///< world units
    float endSize = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    int sortOrder = 10;

    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;
    /// Advances the simulation; called by the World with the scaled frame time.
    void simulate(float dt);

    void onCreate() override;
    void reflect(FieldVisitor& f) override {
        f.field("playOnCreate", playOnCreate);
        f.field("looping", looping);
        f.field("duration", duration);
        f.field("rate", rate);
        f.field("burst", burst);
        f.field("lifetime", lifetime);
        f.field("speed", speed);
        f.field("spread", spread);
        f.field("startSize", startSize);
        f.field("endSize", endSize);
        f.field("startColor", startColor);
        f.field("endColor", endColor);
        f.field("sortOrder", sortOrder);
    }

  private:
    /// Up to `count` particles, as many as kMaxParticles leaves room for.
    void emit(std::size_t count);
    /// One particle at the object's position, moving along a random direction in the spread.
    void emitOne();
    bool playing_ = false;
    float emitClock_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
