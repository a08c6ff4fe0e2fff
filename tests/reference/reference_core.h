// A plainly literal model of the core, for differential tests and benchmarks.
//
// It does what the core's rules say in the most direct way: ordered maps for all
// eleven stores, a log that is a list searched from its oldest entry, and an
// enumeration that walks from the first key on every call and starts again after
// every removal. It is slow on purpose; it is the yardstick the core's faster
// structures are checked against.
//
// A vessel at a departed vessel's address: each vessel's name is noted with its
// handle when its first key is stored; whenever the model finds a live vessel
// at a noted handle under another name (a request's check, or a log entry's
// naming of it), that handle's next generation starts, and keys carry their
// generation after the vessel text ("g" and eight hexadecimal digits, none for
// the first). Keys of an earlier generation than their handle's are a departed
// vessel's, to the walk as to every request. A vessel the walk finds gone while
// its structures stay is gone for the walks, which ask the host about it no more,
// until a request or a log entry's naming finds its handle live again.
#ifndef VARX_REFERENCE_CORE_H
#define VARX_REFERENCE_CORE_H

#include "Varx2.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reference {

class ReferenceCore {
public:
    // `objectType` answers the host's object type of a handle, faults as 0.
    explicit ReferenceCore(std::function<int(OBJHANDLE)> objectType);

    bool VnxPut_int_v1(const char* m, const char* v, const int* x, OBJHANDLE h) { return Put(m, v, x, h, 'i', ints_); }
    bool VnxPut_bool_v1(const char* m, const char* v, const bool* x, OBJHANDLE h) { return Put(m, v, x, h, 'b', bools_); }
    bool VnxPut_double_v1(const char* m, const char* v, const double* x, OBJHANDLE h) { return Put(m, v, x, h, 'd', doubles_); }
    bool VnxPut_VECTOR3_v1(const char* m, const char* v, const VECTOR3* x, OBJHANDLE h) { return Put(m, v, x, h, 'v', vectors_); }
    bool VnxPut_MATRIX3_v1(const char* m, const char* v, const MATRIX3* x, OBJHANDLE h) { return Put(m, v, x, h, '3', matrices3_); }
    bool VnxPut_MATRIX4_v1(const char* m, const char* v, const MATRIX4* x, OBJHANDLE h) { return Put(m, v, x, h, '4', matrices4_); }
    bool VnxPut_OBJHANDLE_v1(const char* m, const char* v, const OBJHANDLE* x, OBJHANDLE h);
    bool VnxPut_c_str_v1(const char* m, const char* v, const char* text, OBJHANDLE h);
    bool VnxPut_VxStruct_v1(const char* m, const char* v, VxStruct* x, OBJHANDLE h) { return Put(m, v, &x, h, 'x', structs_); }
    bool VnxPut_VxBase_v1(const char* m, const char* v, VxBase* x, OBJHANDLE h) { return Put(m, v, &x, h, 'y', bases_); }

    bool VnxGet_int_v1(const char* r, const char* m, const char* v, int* o, OBJHANDLE h) { return Get(r, m, v, o, h, ints_); }
    bool VnxGet_bool_v1(const char* r, const char* m, const char* v, bool* o, OBJHANDLE h) { return Get(r, m, v, o, h, bools_); }
    bool VnxGet_double_v1(const char* r, const char* m, const char* v, double* o, OBJHANDLE h) { return Get(r, m, v, o, h, doubles_); }
    bool VnxGet_VECTOR3_v1(const char* r, const char* m, const char* v, VECTOR3* o, OBJHANDLE h) { return Get(r, m, v, o, h, vectors_); }
    bool VnxGet_MATRIX3_v1(const char* r, const char* m, const char* v, MATRIX3* o, OBJHANDLE h) { return Get(r, m, v, o, h, matrices3_); }
    bool VnxGet_MATRIX4_v1(const char* r, const char* m, const char* v, MATRIX4* o, OBJHANDLE h) { return Get(r, m, v, o, h, matrices4_); }
    bool VnxGet_OBJHANDLE_v1(const char* r, const char* m, const char* v, OBJHANDLE* o, OBJHANDLE h);
    bool VnxGet_c_str_v1(const char* r, const char* m, const char* v, char* buffer, unsigned* size, OBJHANDLE h);
    bool VnxGet_VxStruct_v1(const char* r, const char* m, const char* v, VxStruct** o, OBJHANDLE h) { return Get(r, m, v, o, h, structs_); }
    bool VnxGet_VxBase_v1(const char* r, const char* m, const char* v, VxBase** o, OBJHANDLE h) { return Get(r, m, v, o, h, bases_); }

    bool VnxDel_any_v1(const char* m, const char* v, OBJHANDLE h);
    bool VnxFind_v1(char* type, char* module, unsigned* moduleSize, char* variable, unsigned* variableSize,
              OBJHANDLE* vessel, int* index, const char* requester, const char* moduleFilter,
              const char* variableFilter, OBJHANDLE vesselFilter, bool excludeOwn);
    bool VnxGet_log_v1(char* kind, char* requesterOut, unsigned* requesterSize, char* module, unsigned* moduleSize,
                char* variable, unsigned* variableSize, char* vessel, unsigned* vesselSize, bool* success,
                int* cursor, const char* requester, bool excludeOwn);
    bool VnxRst_log_v1();
    bool VnxGet_ver_v1(const char* requester, char* buffer, unsigned* size);

    // The log's entries, oldest first, each as its six fields.
    std::vector<std::vector<std::string>> LogEntries() const;
    std::size_t VariableCount() const { return typeIndex_.size(); }

private:
    struct Entry {
        std::string text;                 // the six fields joined by the separator
        std::vector<std::string> fields;  // as recorded
    };

    std::string MakeKey(const char* module, const char* variable, OBJHANDLE vessel, bool skipVesselTest);
    // The generation of the live vessel `vessel` (type 10): a new one when its name
    // is not the noted one.
    unsigned SightVessel(OBJHANDLE vessel);
    unsigned CurrentGeneration(OBJHANDLE vessel) const;
    void NoteFirstKey(const std::string& key);
    bool LogActivity(const std::string& requester, const char* kind, bool result, std::string key);
    bool ClearKeyForType(const std::string& requester, const std::string& key, char code);
    bool EraseTyped(const std::string& key, char code);
    bool CheckHandleValue(const std::string& key, OBJHANDLE handle);

    template <typename T>
    bool Put(const char* m, const char* v, const T* x, OBJHANDLE h, char code, std::map<std::string, T>& store) {
        if (m == nullptr || v == nullptr || x == nullptr) return false;
        std::string key = MakeKey(m, v, h, false);
        return PutTyped(m, key, code, *x, store);
    }
    template <typename T>
    bool PutTyped(const std::string& module, const std::string& key, char code, const T& x,
                  std::map<std::string, T>& store) {
        if (!ClearKeyForType(module, key, code)) return false;
        typeIndex_[key] = code;
        store[key] = x;
        NoteFirstKey(key);
        return LogActivity(module, "P", true, key);
    }
    template <typename T>
    bool Get(const char* r, const char* m, const char* v, T* o, OBJHANDLE h, std::map<std::string, T>& store) {
        if (r == nullptr || m == nullptr || v == nullptr || o == nullptr) return false;
        return GetTyped(r, MakeKey(m, v, h, false), o, store);
    }
    template <typename T>
    bool GetTyped(const std::string& requester, const std::string& key, T* o, std::map<std::string, T>& store) {
        if (key.empty()) return false;
        auto it = store.find(key);
        bool found = it != store.end();
        if (found) *o = it->second;
        return LogActivity(requester, "G", found, key);
    }

    std::function<int(OBJHANDLE)> objectType_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, double> doubles_;
    std::map<std::string, VECTOR3> vectors_;
    std::map<std::string, MATRIX3> matrices3_;
    std::map<std::string, MATRIX4> matrices4_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, VxStruct*> structs_;
    std::map<std::string, VxBase*> bases_;
    std::map<std::string, OBJHANDLE> handles_;
    std::map<std::string, char> typeIndex_;
    std::vector<Entry> log_;
    struct VesselNote {
        std::string name;
        unsigned generation = 0;
    };
    std::map<OBJHANDLE, VesselNote> notes_;
    std::set<OBJHANDLE> gone_;
};

}  // namespace reference

#endif
