// The commands that call the core's exports on behalf of the module a script
// names: put, get, del, find, log, resetlog, version, objtype.
//
// Each export is called as a module would call it and its answer is printed as
// it came, true or false with what it handed back, so a script sees the core's
// contract and nothing of the runner's. Texts are read by the core's two-call
// protocol unless the script asks for one call with a CAPACITY of its own, and
// then the runner checks that the core kept within it. What breaks the contract
// (a text larger than any the core may report, a log cursor that does not move
// on, an enumeration without end) ends the script, since nothing printed after
// it could be trusted.
#ifndef VARX_RUNNER_CORE_COMMANDS_H
#define VARX_RUNNER_CORE_COMMANDS_H

#include "command_context.h"
#include "varx_value_types.h"

namespace core_commands {

// The TYPE word of put and get: one for each of the core's value types.
using varx::ValueType;
struct TypeInfo {
    const char* word;
    ValueType type;
    int values;   // words a put takes for one value
};
// Throws ScriptError, listing every TYPE word, for a word that is none.
TypeInfo TypeArg(const std::string& word);

// Each Check* takes the words of its command that can be checked before the
// script runs (types and their number of values, numbers, own/all, capacities,
// labels); it throws ScriptError, or UsageError for words the usage does not
// allow. The command table names each beside its command's run.
void CheckPut(const Args& a);
void CheckGet(const Args& a);
void CheckFind(const Args& a);
void CheckLog(const Args& a);
void CheckVersion(const Args& a);

void Put(CommandContext& context, const Args& a);
void Get(CommandContext& context, const Args& a);
void Del(CommandContext& context, const Args& a);
void Find(CommandContext& context, const Args& a);
void Log(CommandContext& context, const Args& a);
void ResetLog(CommandContext& context, const Args& a);
void Version(CommandContext& context, const Args& a);
void ObjType(CommandContext& context, const Args& a);

}  // namespace core_commands

#endif
