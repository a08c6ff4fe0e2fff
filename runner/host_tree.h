// The host tree the runner works in: the simulator's folder, with the core at
// Modules/Varx2.dll and plug-ins under Modules/Plugin. By default it is the tree
// the build laid out beside the runner (bin/../orbiter). A tree named on the
// command line is laid out as a copy of that one, made of symbolic links to its
// libraries, so a script can have a tree of its own (its own Orbiter.log, its own
// extra modules): a folder that exists gets the links it lacks, and keeps every
// file it has.
#ifndef VARX_RUNNER_HOST_TREE_H
#define VARX_RUNNER_HOST_TREE_H

#include <string>

// bin/../orbiter of the running program.
std::string BuildTree();
// `dir`, with links to whatever of `from`'s libraries it lacks. False, with the
// reason, when it cannot be made.
bool PrepareTree(const std::string& dir, const std::string& from, std::string* error);

#endif
