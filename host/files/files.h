// The stand-in host's files: the door of host/files/.
//
// The host tree (the simulator's folder, the current directory) with its log and
// debug line (host_log.cpp); the plain-text files behind the SDK's read and write
// functions, the configuration files a vessel's class reads, and the line reader
// a scenario block is read with (text_files.h); a vessel's standard scenario
// lines, written from and read into the world's state (standard_lines.h); a
// vessel class's file and its generic capabilities (class_files.h). The
// layout of a whole scenario file, which the modules' callbacks write and read,
// is the scenarios' room (host/scenarios/). Every call belongs on the simulation
// thread.
#ifndef VARX_HOST_FILES_H
#define VARX_HOST_FILES_H

#include "Orbitersdk.h"
#include "host_records.h"
#include "host_world.h"

#include "class_files.h"
#include "mesh_files.h"
#include "standard_lines.h"
#include "text_files.h"

namespace simhost {

// ---- The log and the debug line (host_log.cpp) -------------------------------------------
// Appends a line to the host's log. The log is opened for each line and closed
// again, so that a reader sees every line as soon as it is written, and a host
// that dies leaves a complete log.
void WriteLog(const char* line);
// The debug line (oapiDebugString): kDebugLineSize bytes, always terminated.
constexpr int kDebugLineSize = 256;
char* DebugLine();

}  // namespace simhost

#endif
