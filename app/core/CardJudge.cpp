#include "app/core/CardJudge.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/Saturating.h"

namespace app {

namespace {

using progression::TankKind;

// The typographic minus the cards are written with.
constexpr const char* kMinus = "\xE2\x88\x92";

/// Projectiles per shot as the player reckons them: the Gun throws three; a Splinter shell
/// hits once and sends fragments at up to three neighbours, about one more hit on average.
float shotWeight(TankKind kind) {
    switch (kind) {
        case TankKind::Gun:
            return 3;
        case TankKind::Splinter:
            return 2;
        default:
            return 1;
    }
}

/// A faster projectile misses a little less; the player gives it a small worth, a tenth of
/// the same gain in fire rate.
constexpr float kBulletSpeedWorth = 0.1f;

std::string trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1])))
        --to;
    return s.substr(from, to - from);
}

/// One item, "+20% fire rate": the signed fraction and the statistic's words.
bool readItem(const std::string& item, float& fraction, std::string& what) {
    std::string s = trimmed(item);
    float sign = 1;
    if (s.rfind(kMinus, 0) == 0) {
        sign = -1;
        s = s.substr(3);
    } else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        sign = s[0] == '-' ? -1 : 1;
        s = s.substr(1);
    }
    const std::size_t percent = s.find('%');
    if (percent == std::string::npos || percent == 0) return false;
    char* end = nullptr;
    const std::string digits = s.substr(0, percent);
    const float value = std::strtof(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return false;
    fraction = sign * value / 100;
    what = trimmed(s.substr(percent + 1));
    return true;
}

}  // namespace

CardEffect readCardEffect(const std::string& description) {
    CardEffect effect;
    std::size_t from = 0;
    while (from <= description.size()) {
        std::size_t comma = description.find(',', from);
        if (comma == std::string::npos) comma = description.size();
        float fraction = 0;
        std::string what;
        if (readItem(description.substr(from, comma - from), fraction, what)) {
            if (what == "fire rate") effect.fireRate += fraction;
            if (what == "damage") effect.damage += fraction;
            if (what == "cooldown") effect.cooldown += fraction;
            if (what == "magazine") effect.magazine += fraction;
            if (what.ends_with("speed")) effect.bulletSpeed += fraction;
        }
        from = comma + 1;
    }
    return effect;
}

float sustainedDamage(TankKind kind, const TankStats& stats) {
    if (stats.bps <= 0 || stats.magazine <= 0) return 0;
    const float firing = static_cast<float>(stats.magazine) / stats.bps;
    const float cycle = firing + std::max(0.0f, stats.cooldown);
    // In floating point: a saved statistic may stand at the int limit.
    return shotWeight(kind) *
           static_cast<float>(static_cast<double>(stats.damage) * stats.magazine) / cycle;
}

TankStats afterCard(const TankStats& stats, const CardEffect& effect) {
    TankStats after = stats;
    after.bps = stats.bps * (1 + effect.fireRate);
    after.damage = engine::saturatingInt(stats.damage + double{effect.damage} * stats.damage);
    after.cooldown = std::max(0.0f, stats.cooldown * (1 + effect.cooldown));
    after.magazine =
        engine::saturatingInt(stats.magazine + double{effect.magazine} * stats.magazine);
    return after;
}

namespace {

float gain(const CardOffer& offer) {
    const CardEffect effect = readCardEffect(offer.description);
    const float before = sustainedDamage(offer.kind, offer.stats);
    const float after = sustainedDamage(offer.kind, afterCard(offer.stats, effect));
    return after - before + kBulletSpeedWorth * effect.bulletSpeed * before;
}

}  // namespace

int chooseCard(const std::vector<CardOffer>& offers, const std::vector<int>& tried) {
    int best = -1;
    bool bestNew = false;
    float bestWorth = 0;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        if (std::find(tried.begin(), tried.end(), i) != tried.end()) continue;
        const CardOffer& offer = offers[static_cast<std::size_t>(i)];
        const float worth = offer.newTank ? shotWeight(offer.kind) : gain(offer);
        const bool better = best < 0 || (offer.newTank && !bestNew) ||
                            (offer.newTank == bestNew && worth > bestWorth);
        if (better) {
            best = i;
            bestNew = offer.newTank;
            bestWorth = worth;
        }
    }
    return best;
}

}  // namespace app
