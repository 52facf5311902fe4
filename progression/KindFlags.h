#pragma once
// Cards and upgrade panels carry one designer flag per tank kind (Shooter, Laser, Gun,
// Splinter fields); this picks the flag that belongs to a kind.
#include "progression/ProgressKeys.h"

namespace progression {

/// The flag of `kind` among the four per-kind flags, given in kind order.
constexpr bool flagForKind(TankKind kind, bool shooter, bool laser, bool gun, bool splinter) {
    switch (kind) {
        case TankKind::Shooter:
            return shooter;
        case TankKind::Laser:
            return laser;
        case TankKind::Gun:
            return gun;
        case TankKind::Splinter:
            return splinter;
    }
    return false;
}

}  // namespace progression
