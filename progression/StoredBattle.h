#pragma once
// The battle the saved progress stands at, as every screen reads it. A stored number below 1
// (a damaged or tampered save) opens no battle at all, so it is reported once per run and
// played as battle 1; the key itself is left alone until the next victory writes it.
#include "engine/World.h"

namespace progression {

int storedBattle(engine::World& world);

}  // namespace progression
