/*
 * Loads the core and looks up one function pointer per name in VARX_EACH_EXPORT; binding and
 * clearing expand that same list, so they cover the same fields.
 */
#include "varx_binding.h"
#include "library_seam.h"

namespace {

template <typename Fn>
bool Resolve(void* library, const char* name, Fn* field) {
    *field = reinterpret_cast<Fn>(LibrarySymbol(library, name));
    return *field != nullptr;
}

}  // namespace

bool VarxBinding::Bind(const char* path, std::string* why) {
    Release();
    library_ = OpenLibrary(path, why);
    if (library_ == nullptr) return false;
    const char* missing = nullptr;
#define VARX_BINDING_RESOLVE(name) \
    if (!Resolve(library_, #name, &name) && missing == nullptr) missing = #name;
    // Resolve stands left of the &&, so lookups go on after a miss while the first missing name is
    // kept.
    VARX_EACH_EXPORT(VARX_BINDING_RESOLVE)
#undef VARX_BINDING_RESOLVE
    if (missing != nullptr && why != nullptr) *why = std::string("the core has no export ") + missing;
    // After a missing export the library stays open and Loaded() is true, until Release or another
    // Bind.
    return missing == nullptr;
}

void VarxBinding::Release() {
#define VARX_BINDING_CLEAR(name) name = nullptr;
    // These pointers lead into the library and would dangle once it is unloaded.
    VARX_EACH_EXPORT(VARX_BINDING_CLEAR)
#undef VARX_BINDING_CLEAR
    if (library_ != nullptr) CloseLibrary(library_);
    library_ = nullptr;
}
