#pragma once
// Storage of match records and periods kept for the next ones. Both are past
// the allocator's per-thread cache: each of a simulated match's six would
// otherwise take the allocator's slow path (and its sweep of the small free
// lists) to be made and again to be freed.
#include <cstddef>
#include <vector>

class CQvnJugador;

namespace QvnBloquesPartido {
// A block of n bytes: one kept of that size, else a new one.
void* Tomar(std::size_t n);
// Keeps the block for the next of its size (a few of each), else frees it.
void Devolver(void* p, std::size_t n) noexcept;
// Frees the blocks this thread keeps, and the line-ups' storage.
void Vaciar() noexcept;
// The periods' line-ups (room for eleven each, four a period) likewise: an
// empty line-up without room takes a kept one's storage, and a period's
// line-ups are kept when it is freed.
void TomarAlineacion(std::vector<CQvnJugador*>& v) noexcept;
void DevolverAlineacion(std::vector<CQvnJugador*>& v) noexcept;
// A period's and a record's lists likewise, of the element types
// instantiated beside them: an empty list without room takes a kept one's
// storage; a list with room, once emptied, is kept (a few dozen of each).
template <class T> void TomarLista(std::vector<T>& v) noexcept;
template <class T> void DevolverLista(std::vector<T>& v) noexcept;
} // namespace QvnBloquesPartido
