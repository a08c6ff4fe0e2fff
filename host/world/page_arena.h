// Pages for object records whose addresses are not reused unless asked.
//
// A record lives on pages of its own, taken from one reserved region in address
// order. Releasing a record takes the pages' access away (and gives their memory
// back) but keeps the addresses reserved, so a stale handle always points at
// inaccessible memory and reading through it faults, as in the real host. Only
// ArenaReacquire gives released pages out again, for a world that places a new
// object where a departed one was.
#ifndef VARX_HOST_PAGE_ARENA_H
#define VARX_HOST_PAGE_ARENA_H

#include <cstddef>

namespace simhost {

// Readable, writable, zero-filled memory of at least `bytes`; null when the region
// is used up.
void* ArenaAcquire(std::size_t bytes);
// Makes memory from ArenaAcquire inaccessible, for good unless ArenaReacquire.
void ArenaRelease(void* block, std::size_t bytes);
// Makes a released block of `releasedBytes` readable, writable and zero-filled
// again for `bytes`; null when they do not fit in its pages.
void* ArenaReacquire(void* block, std::size_t releasedBytes, std::size_t bytes);

}  // namespace simhost

#endif
