// Pages for object records whose addresses are never reused.
//
// A record lives on pages of its own, taken from one reserved region in address
// order. Releasing a record takes the pages' access away (and gives their memory
// back) but keeps the addresses reserved, so a stale handle always points at
// inaccessible memory and reading through it faults, as in the real host.
#ifndef VARX_HOST_PAGE_ARENA_H
#define VARX_HOST_PAGE_ARENA_H

#include <cstddef>

namespace simhost {

// Readable, writable, zero-filled memory of at least `bytes`; null when the region
// is used up.
void* ArenaAcquire(std::size_t bytes);
// Makes memory from ArenaAcquire inaccessible for good.
void ArenaRelease(void* block, std::size_t bytes);

}  // namespace simhost

#endif
