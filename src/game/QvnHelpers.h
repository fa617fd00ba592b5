#pragma once
// Small operations of the game core that other parts of the game use.
#include <cstdint>

#include "core/QvEDArray.h"

class CQvnEquipo;
class CQvnJugador;

// A draw from 0 to n, both included; always one step of the engine's
// random generator.
int32_t RandomUpTo(int32_t n);

// Takes out of a search's found players those whose club is `team`; the
// others keep their order.
void RemoveJugadoresEquipo(TQvEDArray<CQvnJugador*>& encontrados, CQvnEquipo* team);

// Fatigue level 0 (rested) to 3 (most tired) of a performance factor, which
// is 1.0 for a rested player and falls as he tires.
int32_t GetNivelCansancio(float factorRendimiento);
