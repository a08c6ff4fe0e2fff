// The binding of every export of the list by name (varx_client.h).
#include "varx_client.h"

namespace varx {
namespace {

template <typename Fn>
bool Resolve(void* library, const char* name, Fn* field) {
    *field = reinterpret_cast<Fn>(LibrarySymbol(library, name));
    return *field != nullptr;
}

}  // namespace

bool Client::Bind(const char* path, std::string* why) {
    // Binding again first drops the earlier library and its pointers, so the old handle is not
    // lost.
    Release();
    library_ = OpenLibrary(path, why);
    if (library_ == nullptr) return false;
    const char* missing = nullptr;
// Resolve stands before the null test, so a miss does not stop the remaining exports from being
// looked up; the first missing name is the one reported.
#define VARX_CLIENT_RESOLVE(name, result, parameters) \
    if (!Resolve(library_, #name, &name) && missing == nullptr) missing = #name;
    VNX_EXPORTS(VARX_CLIENT_RESOLVE)
#undef VARX_CLIENT_RESOLVE
    if (missing != nullptr && why != nullptr) *why = std::string("the core has no export ") + missing;
    // After a missing export the library stays loaded and the found pointers stay set until
    // Release or the next Bind.
    return missing == nullptr;
}

void Client::Release() {
#define VARX_CLIENT_CLEAR(name, result, parameters) name = nullptr;
    VNX_EXPORTS(VARX_CLIENT_CLEAR)
#undef VARX_CLIENT_CLEAR
    if (library_ != nullptr) CloseLibrary(library_);
    library_ = nullptr;
}

}  // namespace varx
