// The dynamic_cast of Microsoft's C++ ABI, as the simulator's runtime provides it
// (__RTDynamicCast), for the stand-in host's cast of a plug-in's MFD to MFD2.
//
// The descriptors are the plug-in's own: the complete object locator just
// before the object's vtable names its class hierarchy, an array of its base
// classes by type descriptor. A base matches by its decorated name (type
// descriptors of one class in two modules are two copies). Only what plug-in
// MFDs use is handled: classes without virtual bases, and a base found once.
// Compiled in that ABI on Windows only.
#include <stdint.h>

namespace {

struct TypeDescriptor {
    const void* vftable;
    void* spare;
    char name[1];
};

struct PMD {
    int mdisp, pdisp, vdisp;
};

#ifdef _WIN64
// On x64 the descriptors refer to each other by offsets from the image base of
// the module that holds them, which the locator's own offset tells.
typedef uint32_t Ref;
#else
typedef const void* Ref;
#endif

struct BaseClassDescriptor {
    Ref typeDescriptor;
    uint32_t containedBases;
    PMD where;
    uint32_t attributes;
};

struct ClassHierarchyDescriptor {
    uint32_t signature;
    uint32_t attributes;
    uint32_t baseCount;
    Ref baseArray;
};

struct CompleteObjectLocator {
    uint32_t signature;
    uint32_t offset;     // of this vtable's subobject in the complete object
    uint32_t cdOffset;
    Ref typeDescriptor;
    Ref hierarchy;
#ifdef _WIN64
    uint32_t self;       // this locator's offset from the image base
#endif
};

template <typename T>
const T* Resolve(const char* imageBase, Ref ref) {
#ifdef _WIN64
    return reinterpret_cast<const T*>(imageBase + ref);
#else
    (void)imageBase;
    return static_cast<const T*>(ref);
#endif
}

bool SameName(const char* a, const char* b) {
    for (; *a != '\0' || *b != '\0'; ++a, ++b)
        if (*a != *b) return false;
    return true;
}

constexpr uint32_t kVirtualBases = 0x2;   // hierarchy attribute: has virtual bases

}  // namespace

extern "C" void* __RTDynamicCast(void* object, long, void*, void* targetType, int) {
    if (object == nullptr) return nullptr;
    const void* const* vftable = *static_cast<const void* const* const*>(object);
    const auto* locator = static_cast<const CompleteObjectLocator*>(vftable[-1]);
#ifdef _WIN64
    const char* imageBase = reinterpret_cast<const char*>(locator) - locator->self;
#else
    const char* imageBase = nullptr;
#endif
    char* complete = static_cast<char*>(object) - locator->offset;
    const auto* hierarchy = Resolve<ClassHierarchyDescriptor>(imageBase, locator->hierarchy);
    if (hierarchy->attributes & kVirtualBases) return nullptr;
    const auto* bases = Resolve<Ref>(imageBase, hierarchy->baseArray);
    const char* wanted = static_cast<const TypeDescriptor*>(targetType)->name;
    void* found = nullptr;
    for (uint32_t i = 0; i < hierarchy->baseCount; ++i) {
        const auto* base = Resolve<BaseClassDescriptor>(imageBase, bases[i]);
        const auto* type = Resolve<TypeDescriptor>(imageBase, base->typeDescriptor);
        if (!SameName(type->name, wanted)) continue;
        if (found != nullptr) return nullptr;   // ambiguous
        found = complete + base->where.mdisp;
    }
    return found;
}
