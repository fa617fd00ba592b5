#pragma once
// The process heap's backing: the game's objects are many, small and read
// in every corner of a season, so the heap asks for the kernel's large pages
// where the kernel gives them on request.

#include <cstddef>

namespace plat {

// Grows the heap in one large reserve and asks for large pages over it;
// blocks up to 32 MB come from that heap too. Called once, early
// in the program's start; true when the reserve was advised. Harmless where
// the allocator is not the C library's (checking builds) or the kernel has
// no large pages: the heap then works as before.
bool PrepareHeap();

// A range of addresses of `bytes`, readable and writable, whose pages are
// made as they are first written (none counted against memory until then);
// null when the system gives none. Never given back.
void* ReserveAddressRange(size_t bytes);
// Gives a part of such a range's pages back to the system: they read as
// zeros when written again.
void ReleasePages(void* start, size_t bytes);

} // namespace plat
