// The host tree the runner works in: the simulator's folder, with the core at
// Modules/Varx2.dll, plug-ins under Modules/Plugin, vessel modules in Modules and
// their classes' files in Config/Vessels. By default it is the tree
// the build laid out beside the runner (bin/../orbiter), which is also where an
// installed kit has it (PREFIX/orbiter). A tree named on the command line is laid
// out as a copy of that one, made of symbolic links to its libraries and class
// files, so a
// script can have a tree of its own (its own Orbiter.log, its own extra
// modules): a folder that exists gets the links it lacks, and keeps every file
// it has, save the runners' own links that no longer serve: one that dangles, or
// that leads into another kit's tree, is made again to lead into this one's.
//
// A runner's link is known by its shape alone: an absolute target
// KIT/orbiter/SUB/NAME for the link SUB/NAME. An author's link of any other
// shape, and every file, is the tree's own.
#ifndef VARX_RUNNER_HOST_TREE_H
#define VARX_RUNNER_HOST_TREE_H

#include <ostream>
#include <string>

// bin/../orbiter of the running program.
std::string BuildTree();
// `dir`, with links to whatever of `from`'s libraries it lacks. False, with the
// reason, when it cannot be made.
bool PrepareTree(const std::string& dir, const std::string& from, std::string* error);

// The log a run writes when it names none: the tree's Orbiter.log where the
// tree can be written and is not an installed kit's own (InstalledKitTree),
// else Orbiter.log in `here` (the current directory), which is then said in
// one line on `note`. So the install prefix is never written into.
std::string DefaultLog(const std::string& tree, const std::string& here, std::ostream& note);
// The same choice, told whether the tree can be written and whether it is a kit's.
std::string ChooseLog(const std::string& tree, const std::string& here, bool treeWritable, std::ostream& note,
                      bool kitTree = false);
// Whether `tree` is the template tree of an installed kit, which its install
// marks with kKitMarker.
bool InstalledKitTree(const std::string& tree);
constexpr const char* kKitMarker = "VarnexKit.txt";
// Whether Orbiter.log can be written in `tree` (made there, or the one there
// written over).
bool TreeWritable(const std::string& tree);

#endif
