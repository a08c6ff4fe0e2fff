// The names a script gives: of the simulation's objects, and of structure labels.
//
// A name stands for the last object made under it, and goes on standing for that
// object's handle after the object is deleted, so a script can hand stale handles
// to the core; two objects that are not deleted never share a name. `null` is the
// null handle and `badaddr` an address of objtype's own, so neither names an
// object. A structure label names a block of memory kept for as long as the
// runner runs, so an address the core holds on to stays good and prints back as
// its label; `null` is the null address.
//
// Output goes the other way: a handle or address no name stands for prints as
// @1, @2, ... in the order the run first meets it (the same one always the same),
// so that the output of a run does not depend on where things lie in memory; a
// script's names cannot begin with @, so none is mistaken for one.
#ifndef VARX_RUNNER_SCRIPT_NAMES_H
#define VARX_RUNNER_SCRIPT_NAMES_H

#include "Orbitersdk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ScriptNames {
public:
    struct NamedObject {
        std::string name;
        OBJHANDLE handle;
        bool deleted;
    };

    // Throws ScriptError when `name` cannot name a new object; checked before the
    // host makes one, so that a refused name leaves the world as it was.
    void CheckNewObject(const std::string& name) const;
    void AddObject(const std::string& name, OBJHANDLE handle);
    // The object the name stands for, deleted or not; throws ScriptError for none.
    NamedObject& ObjectNamed(const std::string& name);
    // A vessel argument of the core's calls: any named object, or null.
    OBJHANDLE HandleArg(const std::string& word);
    // The name of a handle for the output: its object's name, null, or its
    // stable name (@N) when no name of the script stands for it.
    std::string HandleName(OBJHANDLE handle) const;

    // Throws ScriptError for a word that cannot be a structure label.
    static void CheckLabel(const std::string& label);
    // The address behind a structure label, made on first use; null for `null`.
    void* LabelAddress(const std::string& label);
    std::string LabelName(const void* address) const;
    // The stable name of an address no name of the script stands for.
    std::string StableName(const void* address) const;
    // Whether a name stands for the address: an object's (deleted or not), a
    // label's, or an @N given already. Gives no @N.
    bool Names(const void* address) const;

private:
    std::vector<NamedObject> objects_;   // in the order made; a name's last one counts
    std::map<std::string, std::unique_ptr<unsigned char[]>> labels_;
    mutable std::map<const void*, int> unnamed_;   // @N, numbered as first met
};

#endif
