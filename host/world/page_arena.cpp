// Pages for object records whose addresses are not reused unless asked (page_arena.h): a
// Windows body (VirtualAlloc) and a POSIX body (mmap).
#include "page_arena.h"

#include <cstdint>

#ifdef _WIN32
#  include <windows.h>
#else
#  include <sys/mman.h>
#  include <unistd.h>
#endif

namespace simhost {
namespace {

// 1 GiB of address space on 64-bit hosts, 256 MiB on 32-bit ones: room for a
// quarter or a sixteenth of a million objects over the life of the process.
constexpr std::size_t kRegionBytes = sizeof(void*) == 8 ? (std::size_t{1} << 30)
                                                        : (std::size_t{1} << 28);

struct Region {
    char* base = nullptr;
    std::size_t used = 0;
    std::size_t page = 4096;
    bool tried = false;
};

Region& TheRegion() {
    static Region region;
    if (!region.tried) {
        region.tried = true;
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        region.page = info.dwPageSize;
        region.base = static_cast<char*>(VirtualAlloc(nullptr, kRegionBytes, MEM_RESERVE, PAGE_NOACCESS));
#else
        region.page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, kRegionBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        region.base = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
#endif
    }
    return region;
}

std::size_t RoundUp(std::size_t bytes, std::size_t page) {
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* ArenaAcquire(std::size_t bytes) {
    Region& r = TheRegion();
    if (r.base == nullptr || bytes == 0) return nullptr;
    std::size_t size = RoundUp(bytes, r.page);
    if (size > kRegionBytes - r.used) return nullptr;
    char* block = r.base + r.used;
#ifdef _WIN32
    if (VirtualAlloc(block, size, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
#else
    if (mprotect(block, size, PROT_READ | PROT_WRITE) != 0) return nullptr;
#endif
    r.used += size;
    return block;
}

void ArenaRelease(void* block, std::size_t bytes) {
    Region& r = TheRegion();
    std::size_t size = RoundUp(bytes, r.page);
#ifdef _WIN32
    VirtualFree(block, size, MEM_DECOMMIT);
#else
    madvise(block, size, MADV_DONTNEED);
    mprotect(block, size, PROT_NONE);
#endif
}

void* ArenaReacquire(void* block, std::size_t releasedBytes, std::size_t bytes) {
    Region& r = TheRegion();
    if (block == nullptr || bytes == 0) return nullptr;
    const std::size_t size = RoundUp(bytes, r.page);
    if (size > RoundUp(releasedBytes, r.page)) return nullptr;
#ifdef _WIN32
    if (VirtualAlloc(block, size, MEM_COMMIT, PAGE_READWRITE) == nullptr) return nullptr;
#else
    // Pages given back by madvise read as zeros again.
    if (mprotect(block, size, PROT_READ | PROT_WRITE) != 0) return nullptr;
#endif
    return block;
}

}  // namespace simhost
