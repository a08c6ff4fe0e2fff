// What code compiled for Microsoft's C++ ABI expects of Microsoft's runtime,
// where that code is linked with MinGW's: the global allocation functions (here
// the C library's allocator, as Microsoft's own forward to it), the marker that
// floating point is used, and the vtable of type_info that every run-time type
// descriptor points at. Compiled in that ABI into each library that has such
// code (cmake/host_abi.cmake); nothing here is exported.
extern "C" void* malloc(decltype(sizeof 0) size);
extern "C" void free(void* block);

void* operator new(decltype(sizeof 0) size) { return malloc(size != 0 ? size : 1); }
void* operator new[](decltype(sizeof 0) size) { return malloc(size != 0 ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, decltype(sizeof 0)) noexcept { free(block); }
void operator delete[](void* block, decltype(sizeof 0)) noexcept { free(block); }

extern "C" int _fltused = 0;

// Microsoft's type_info: a class with a virtual destructor, whose vtable
// (??_7type_info@@6B@) the descriptors name. Its objects are the descriptors
// themselves, which nothing here makes or destroys; the constructor is defined
// only so that the vtable is emitted here.
class type_info {
public:
    type_info();
    virtual ~type_info();
};
type_info::type_info() {}
type_info::~type_info() {}
