// The inspector page's files, embedded at build time (cmake/embed_page.cmake,
// from link/web/files.txt) and served as they are.
#ifndef VARNEX_LINK_PAGE_H
#define VARNEX_LINK_PAGE_H

#include <cstddef>

namespace vlink {

struct PageFile {
    const char* path;     // the address it is served at
    const char* type;     // its Content-Type
    const unsigned char* data;
    std::size_t size;
};

extern const PageFile kPageFiles[];
extern const std::size_t kPageFileCount;

}  // namespace vlink

#endif
