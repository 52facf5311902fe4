/*
 * Emits, moves and retires the particles of one component. play() resets the emission clock and
 * fires the burst; each simulate() step then ages and expires what exists before adding new
 * particles through emit(), which applies the particle cap. The playing flag, clock and fractional
 * debt carry the emission state from step to step.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {

// Visits the whole subtree but not `object` itself. The operation gets false because this walk
// already recurses; true would reach deeper effects repeatedly.
void forEachEffectBelow(GameObject& object, void (ParticleEffect::*op)(bool)) {
    for (auto& child : object.children()) {
        for (auto& c : child->components())
            if (auto* effect = dynamic_cast<ParticleEffect*>(c.get())) (effect->*op)(false);
        forEachEffectBelow(*child, op);
    }
}

}  // namespace

void ParticleEffect::onCreate() {
    if (playOnCreate) play(false);
}

void ParticleEffect::play(bool withChildren) {
    // An effect still emitting is left alone, so a repeated play() fires no second burst. One past
    // its single cycle restarts even while old particles live.
    bool emitting = playing_ && (looping || emitClock_ < duration);
    if (!emitting) {
        playing_ = true;
        emitClock_ = 0;
        emitDebt_ = 0;
        emit(static_cast<std::size_t>(std::clamp(burst, 0, kMaxBurst)));
    }
    if (withChildren && attached()) forEachEffectBelow(object(), &ParticleEffect::play);
}

void ParticleEffect::stop(bool withChildren) {
    playing_ = false;
    if (withChildren && attached()) forEachEffectBelow(object(), &ParticleEffect::stop);
}

void ParticleEffect::emit(std::size_t count) {
    // The inner min keeps the unsigned subtraction from wrapping. With 19990 particles held, a
    // request for 50 adds 10.
    count = std::min(count, kMaxParticles - std::min(particles_.size(), kMaxParticles));
    for (std::size_t i = 0; i < count; ++i)
        emitOne();
}

void ParticleEffect::emitOne() {
    if (!attached()) return;
    Vec3 up = object().up();
    float half = std::fabs(spread) / 2;
    float angle = std::atan2(up.y, up.x) + world().random().range(-half, half) * kDeg2Rad;
    Particle p;
    p.position = object().position();
    p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * speed;
    particles_.push_back(p);
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
    }
    // Runs before the playing check, so a stopped effect still loses its particles, and before
    // emission, so freed room is usable in the same step.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });

    if (!playing_) return;
    bool emitting = looping || emitClock_ < duration;
    if (emitting) {
        // The debt is capped before it is paid: a rate near the float limit would otherwise
        // leave a debt that subtracting 1 can never lower.
        emitDebt_ = std::min(emitDebt_ + rate * dt, static_cast<float>(kMaxBurst));
        std::size_t due = 0;
        // The fraction below 1 carries over: rate 20 with dt 0.03 gives 0.6, then 1.2, which emits
        // one and keeps 0.2.
        for (; emitDebt_ >= 1; ++due)
            emitDebt_ -= 1;
        emit(due);
        emitClock_ += dt;
        if (looping && duration > 0 && emitClock_ >= duration)
            emitClock_ = std::fmod(emitClock_, duration);
    } else if (particles_.empty()) {
        playing_ = false;  // a finished single cycle stops playing once its particles are gone
    }
}

float ParticleEffect::sizeAt(const Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division.
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1;
    return startSize + (endSize - startSize) * t;
}

Color ParticleEffect::colorAt(const Particle& p) const {
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g),
            mix(startColor.b, endColor.b), mix(startColor.a, endColor.a)};
}

}  // namespace engine
