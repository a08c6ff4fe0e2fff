// A library's undefined symbols (undefined_symbols.h), read from its ELF file:
// the dynamic symbol table and the needed libraries of its dynamic section.
#include "undefined_symbols.h"

#ifndef _WIN32
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace simhost {
namespace {

// The file's bytes, and a bounds-checked view of a structure in them.
struct Image {
    std::vector<char> bytes;

    // Null when the count items do not all lie inside the file, so callers test the pointer before
    // reading.
    template <typename T>
    const T* At(std::size_t offset, std::size_t count = 1) const {
        // The offset is tested first so that the subtraction cannot wrap, and dividing avoids
        // overflow in count * sizeof(T). With 100 bytes, offset 40 and a 24-byte T, 60 / 24 leaves
        // room for 2, so a count of 3 gives null.
        if (offset > bytes.size() || count > (bytes.size() - offset) / sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(bytes.data() + offset);
    }
    const char* Text(std::size_t table, std::size_t tableSize, std::size_t at) const {
        if (at >= tableSize || table + tableSize > bytes.size()) return nullptr;
        const char* s = bytes.data() + table + at;
        // The terminator must lie inside the table; otherwise reading the name would run on past
        // it.
        return std::memchr(s, '\0', tableSize - at) != nullptr ? s : nullptr;
    }
};

// A name that does not demangle, such as a plain C one, comes back unchanged. The demangler
// allocates its text with malloc, hence the free.
std::string Demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text != nullptr ? text : name;
    std::free(text);
    return result;
}

// The names the file's dynamic section lists as needed, and its undefined
// strong dynamic symbols.
void Read(const Image& image, std::vector<std::string>* needed, std::vector<std::string>* undefined) {
    using Ehdr = ElfW(Ehdr);
    using Shdr = ElfW(Shdr);
    using Sym = ElfW(Sym);
    using Dyn = ElfW(Dyn);
    const Ehdr* eh = image.At<Ehdr>(0);
    // A file that is not ELF, or is of another word size than this process, leaves both lists
    // empty.
    if (eh == nullptr || std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
        return;
    const Shdr* sections = image.At<Shdr>(eh->e_shoff, eh->e_shnum);
    if (sections == nullptr) return;
    for (std::size_t i = 0; i < eh->e_shnum; ++i) {
        const Shdr& s = sections[i];
        // sh_link is the index of the section holding this one's strings, so it is checked before
        // it is used as an index.
        if ((s.sh_type != SHT_DYNSYM && s.sh_type != SHT_DYNAMIC) || s.sh_link >= eh->e_shnum) continue;
        const Shdr& strings = sections[s.sh_link];
        if (s.sh_type == SHT_DYNAMIC) {
            const Dyn* d = image.At<Dyn>(s.sh_offset, s.sh_size / sizeof(Dyn));
            // DT_NULL ends the dynamic entries, even when the section has room for more.
            for (std::size_t j = 0; d != nullptr && j < s.sh_size / sizeof(Dyn) && d[j].d_tag != DT_NULL; ++j)
                if (d[j].d_tag == DT_NEEDED)
                    if (const char* n = image.Text(strings.sh_offset, strings.sh_size, d[j].d_un.d_val))
                        needed->push_back(n);
            continue;
        }
        const Sym* syms = image.At<Sym>(s.sh_offset, s.sh_size / sizeof(Sym));
        // Entry 0 of a symbol table is reserved and names nothing.
        for (std::size_t j = 1; syms != nullptr && j < s.sh_size / sizeof(Sym); ++j) {
            const Sym& sym = syms[j];
            // The binding is the upper four bits of st_info in both ELF classes, so the 64-bit
            // macro serves 32-bit files too.
            if (sym.st_shndx != SHN_UNDEF || ELF64_ST_BIND(sym.st_info) == STB_WEAK) continue;
            const char* n = image.Text(strings.sh_offset, strings.sh_size, sym.st_name);
            if (n != nullptr && *n != '\0') undefined->push_back(n);
        }
    }
}

}  // namespace

std::vector<std::string> UndefinedSymbols(const std::string& path) {
    Image image;
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes; Read then finds no header and the result is
    // empty.
    image.bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> needed, undefined, missing;
    Read(image, &needed, &undefined);
    // The needed libraries as the loader would find them; those not loaded yet
    // are loaded for the look-up only, without binding.
    std::vector<void*> libraries, opened;
    for (const std::string& name : needed) {
        void* h = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        // Either way of getting a handle takes one reference, recorded in opened. A library that
        // cannot be loaded is skipped, and symbols only it has count as missing.
        if (h == nullptr && (h = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL)) != nullptr) opened.push_back(h);
        else if (h != nullptr) opened.push_back(h);   // NOLOAD took a reference too
        if (h != nullptr) libraries.push_back(h);
    }
    for (const std::string& name : undefined) {
        // The process's global symbols come first, then each needed library until one has the
        // name.
        bool provided = dlsym(RTLD_DEFAULT, name.c_str()) != nullptr;
        for (std::size_t i = 0; !provided && i < libraries.size(); ++i)
            provided = dlsym(libraries[i], name.c_str()) != nullptr;
        // Demangled only now, since dlsym needs the mangled name.
        if (!provided) missing.push_back(Demangled(name.c_str()));
    }
    // Closed only after the look-ups, which use these handles.
    for (void* h : opened) dlclose(h);
    // Sorting after demangling orders the list by source name.
    std::sort(missing.begin(), missing.end());
    return missing;
}

}  // namespace simhost

#else

namespace simhost {
// The Windows OpenLibrary reports the system's error number and does not ask for this list.
std::vector<std::string> UndefinedSymbols(const std::string&) { return {}; }
}  // namespace simhost

#endif
