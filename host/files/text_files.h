// The stand-in host's file layer: the plain text files behind the SDK's read and
// write functions (sdk/file_calls.cpp), the configuration files the host opens for a
// vessel's class, and the blocks of a scenario that its load callbacks read.
//
// A FILEHANDLE is the address of a HostFile. A file opened for reading is read
// whole when it opens, so that its lines, the items found in them and the lines
// handed out one by one never change under a reader, whatever is written to the
// file meanwhile. A file opened for writing is written as each line comes.
//
// The simulator's rules, as this host keeps them:
//  - An item is a line `NAME = VALUE`; its name compares without regard to case,
//    the search starts at the file's first line for every item (so the first line
//    of that name wins), and text from a `;` on is a comment.
//  - A scenario line is handed out without its leading and trailing blanks; the
//    line `END` (in any case, alone or before blanks) ends the block: the reader
//    answers false there, and at the end of the file.
//  - Opening a missing file for reading gives a handle that reads nothing
//    (FILE_IN), or null (FILE_IN_ZEROONFAIL). A file that cannot be written gives
//    a handle that writes nothing, and a line in the host's log.
#ifndef VARX_HOST_TEXT_FILES_H
#define VARX_HOST_TEXT_FILES_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

// A configuration file of the host tree opened for reading with the SDK's item
// functions (oapiReadItem_*); a file that is not there reads as an empty one.
FILEHANDLE OpenConfigFile(const std::string& pathInTree);
void CloseConfigFile(FILEHANDLE file);

// The path oapiOpenFile opens for fname under root: the root's folder of the host
// tree (the current directory) and fname, its backslashes made slashes. Nothing
// stops a `..`: the simulator does not, and a module may open any file its
// process may.
std::string PathUnderRoot(PathRoot root, const char* fname);

// Opens the file at path (relative to the host tree, or absolute) in that mode.
// Null only for FILE_IN_ZEROONFAIL of a file that cannot be read. *error, when
// given, is set when a file to be written cannot be opened.
FILEHANDLE OpenHostFile(const std::string& path, FileAccessMode mode, std::string* error = nullptr);
// A handle that reads the given lines as a file would: the block of a scenario
// that a load callback reads, ended by the reader's false where its END was.
FILEHANDLE OpenLinesReader(std::vector<std::string> lines);
// Closes any handle of the above; null is ignored.
void CloseHostFile(FILEHANDLE file);

// The value of the first item of that name (blanks around it removed); false
// when there is none, or the handle does not read.
bool ReadItem(FILEHANDLE file, const char* item, std::string* value);
// The next line of the block, for oapiReadScenario_nextline: *line points at a
// copy the caller may change, good until the next call on the handle.
bool NextScenarioLine(FILEHANDLE file, char** line);
// Writes one line (a newline is added); nothing for a handle that does not write.
void WriteHostLine(FILEHANDLE file, const std::string& line);

// Doubles as the writers of items and scenario lines give them: ten significant
// digits, %g style, so that the values modules commonly save read back as they
// were without trailing noise.
std::string FloatText(double d);

}  // namespace simhost

#endif
