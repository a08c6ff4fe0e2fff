// varx_client: the client kit's run-time binding of the core, as every client
// makes it (add-on modules, the monitor, the runner, the tests).
//
// The core is never linked: it is loaded by path from the host's working
// directory and each export is looked up by its name, with the types of the
// public client header (Varx2.h). The pieces:
//  - the platform's loader, in one place (OpenLibrary, LibrarySymbol,
//    CloseLibrary): LoadLibraryA/GetProcAddress/FreeLibrary on Windows,
//    dlopen/dlsym/dlclose elsewhere, where the backslashes of a Windows path
//    (VNX_CORE_PATH) become slashes;
//  - varx::Client, every export of the list bound by name, in fields named as the
//    exports, so that a call reads like a call of the export itself:
//    core.VnxPut_int_v1(...);
//  - ReadTexts, the two-call protocol of the exports that hand out texts, with
//    its guard against a core that breaks the protocol.
// Nothing here may be used from a library's own entry point (DllMain), where
// Windows forbids loading and unloading libraries. [sim-thread] like the core.
#ifndef VARX_CLIENT_H
#define VARX_CLIENT_H

#include "Varx2.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace varx {

// ---- The platform's loader -----------------------------------------------------------
// The library at `path`, loaded or counted once more; null when it cannot be
// loaded, with the loader's reason in *why when why is not null. A library is
// loaded once per process, so every client that opens the core's path shares
// the one core.
void* OpenLibrary(const char* path, std::string* why = nullptr);
// The address of the export `name`; null when the library has none.
void* LibrarySymbol(void* library, const char* name);
// Gives back one use of a library that OpenLibrary answered.
void CloseLibrary(void* library);

// ---- The binding -------------------------------------------------------------------
// An export the loaded core lacks leaves its field null; Bind reports the first
// such name, and a client that goes on must test a field before calling it.
class Client {
public:
    Client() = default;
    ~Client() { Release(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Loads the core at `path` and binds every export. False when the library
    // cannot be loaded (*why says why) or lacks an export (*why names the first
    // missing one; the others stay bound, and Loaded() is true).
    bool Bind(const char* path = VNX_CORE_PATH, std::string* why = nullptr);
    // Gives the library back and clears every field.
    void Release();
    bool Loaded() const { return library_ != nullptr; }

#define VARX_CLIENT_FIELD(name, result, parameters) name##_fn name = nullptr;
    VNX_EXPORTS(VARX_CLIENT_FIELD)
#undef VARX_CLIENT_FIELD

private:
    void* library_ = nullptr;
};

// ---- The two-call text protocol ------------------------------------------------------
// An export hands out a text into a caller's buffer only when it fits, and always
// reports the size it needs; so a reader calls once with buffers of a first size
// and, when a text did not fit, once more with buffers of exactly the sizes
// reported.

// The size of the buffers of a first call.
constexpr unsigned kFirstTextCapacity = 64;

// Room for the N texts of one read: first-call buffers, each with a last byte
// that stays 0, and the buffers of a second call. Reused from read to read, it
// spares a client that reads often an allocation per text.
template <std::size_t N>
struct TextRoom {
    char first[N][kFirstTextCapacity + 1];
    std::array<std::vector<char>, N> second;
};

enum class TextRead {
    kDone,      // the export answered true and every text fitted
    kRefused,   // the export answered false (or the room for a second call could not be had)
    kTooLarge,  // the core reported a text larger than the reader allows
    kGrown,     // the second call reported larger texts again: they are cut at the sizes first reported
};

// The text a call delivered into `buffer` (of `capacity` bytes, and one more
// that stays 0), which it reported `size` bytes long with its terminator: so
// long, when the terminator stands there and the text starts with none;
// otherwise as far as the buffer's first terminator (a core that wrote
// something else than it reported, or nothing). The reported size spares a
// search of every text of every call.
inline std::string_view DeliveredText(const char* buffer, unsigned size, unsigned capacity) {
    if (size >= 1 && size <= capacity && buffer[size - 1] == '\0' && (size == 1 || buffer[0] != '\0'))
        return std::string_view(buffer, size - 1);
    return std::string_view(buffer, strnlen(buffer, capacity));
}

// One read of N texts. `call(buffers, sizes)` makes one call of the export with
// N buffers and their capacities; `beforeSecond()` puts back whatever the first
// call moved on (a log cursor) before the second. On kDone and kGrown *views
// hold the texts, as views into `room` that last until its next read: a text
// never reaches past its buffer, even when the core left it without a
// terminator, and is always followed by one (so data() is a C string). A text
// larger than mostBytes is not asked for (kTooLarge, its size in *tooLarge).
template <std::size_t N, typename Call, typename BeforeSecond>
TextRead ReadTexts(TextRoom<N>& room, std::array<std::string_view, N>* views, Call call, BeforeSecond beforeSecond,
                   unsigned mostBytes = ~0u, unsigned* tooLarge = nullptr) {
    std::array<char*, N> buffers;
    std::array<unsigned, N> sizes;
    for (std::size_t i = 0; i < N; ++i) {
        room.first[i][0] = '\0';
        room.first[i][kFirstTextCapacity] = '\0';
        buffers[i] = room.first[i];
        sizes[i] = kFirstTextCapacity;
    }
    if (!call(buffers.data(), sizes.data())) return TextRead::kRefused;

    bool fitted = true;
    for (unsigned size : sizes) fitted = fitted && size <= kFirstTextCapacity;
    if (fitted) {
        for (std::size_t i = 0; i < N; ++i) (*views)[i] = DeliveredText(room.first[i], sizes[i], kFirstTextCapacity);
        return TextRead::kDone;
    }

    std::array<unsigned, N> capacities;
    for (std::size_t i = 0; i < N; ++i) {
        if (sizes[i] > mostBytes) {
            if (tooLarge != nullptr) *tooLarge = sizes[i];
            return TextRead::kTooLarge;
        }
        capacities[i] = sizes[i] > 0 ? sizes[i] : 1;
    }
    try {
        for (std::size_t i = 0; i < N; ++i) {
            room.second[i].assign(capacities[i] + 1, '\0');
            buffers[i] = room.second[i].data();
            sizes[i] = capacities[i];
        }
    } catch (const std::bad_alloc&) {
        return TextRead::kRefused;
    }
    beforeSecond();
    if (!call(buffers.data(), sizes.data())) return TextRead::kRefused;
    bool grown = false;
    for (std::size_t i = 0; i < N; ++i) {
        grown = grown || sizes[i] > capacities[i];
        (*views)[i] = std::string_view(room.second[i].data(), strnlen(room.second[i].data(), capacities[i]));
    }
    return grown ? TextRead::kGrown : TextRead::kDone;
}

// One text, whole, into *out (unchanged unless the read is kDone or kGrown).
template <typename Call>
TextRead ReadText(std::string* out, Call call, unsigned mostBytes = ~0u) {
    TextRoom<1> room;
    std::array<std::string_view, 1> text;
    TextRead read = ReadTexts(
        room, &text, [&](char** buffers, unsigned* sizes) { return call(buffers[0], &sizes[0]); }, [] {}, mostBytes);
    if (read == TextRead::kDone || read == TextRead::kGrown) out->assign(text[0].data(), text[0].size());
    return read;
}

}  // namespace varx

#endif
