#pragma once
// The small classes of the footballer's wrapper source: his contract, his
// form, the iterator over every footballer, and the rank enumeration. The
// source (QvnWrapJugador.cpp) fills their tables; the binding list
// (bindings/QvnBindingList.h) registers them.

// Fill each class's rows (their tables are made on first use, so the
// source's static start-up may run them in any file order).
void FillJugadorContrato();
void FillItMapJugadores();
void FillEstadoForma();
// Builds the global PlayerRank from its two Lua texts.
void LuaRegisterPlayerRank();
