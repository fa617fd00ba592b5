#pragma once
// The small classes of the footballer's wrapper source: his contract, his
// form, the iterator over every footballer, and the rank enumeration. The
// source (QvnWrapJugador.cpp) queues them in its order.

// Queue each class's registration (their tables are filled on first use,
// so the source's static start-up may run them in any file order).
void QueueJugadorContrato();
void QueueItMapJugadores();
void QueueEstadoForma();
// Builds the global PlayerRank from its two Lua texts.
void LuaRegisterPlayerRank();
