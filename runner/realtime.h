// The runner's real-time running, for the live link: realtime SECONDS [HZ],
// --serve, and the line that tells the link's address.
//
// The link writes "VarnexLink: serving on http://127.0.0.1:PORT/" to the host's
// log once it listens (at the simulation's start), or "VarnexLink: not serving:
// REASON" (its port taken, say); after each script line the runner reads what
// the log gained and prints each such line on standard error as "live link:
// http://127.0.0.1:PORT/" or "live link: not serving: REASON", so that standard
// output stays the same from run to run. With --serve, a link whose last line
// says it is not serving ends the run when the script has (status 2): there is
// nothing to serve.
#ifndef VARX_RUNNER_REALTIME_H
#define VARX_RUNNER_REALTIME_H

#include "command_context.h"

#include <csignal>
#include <ostream>
#include <string>

namespace realtime {

// realtime's words: SECONDS at least 0, HZ above 0 and at most 1000.
void CheckWords(const Args& a);
// Steps frames of HZ a second paced to the wall clock for SECONDS, each frame
// TimeAcceleration() / HZ of simulation time.
void Realtime(CommandContext& context, const Args& a);
// Steps at 60 frames a second until *stop is set; false (with the reason) when
// no simulation is running.
bool Serve(const volatile std::sig_atomic_t* stop, std::string* why);
// Prints the link's lines (its address, or why it does not serve) that the log
// gained since the last call.
void AnnounceLink(std::ostream& err);
// True (with the link's reason) when the last of the link's lines read so far
// says that it is not serving.
bool LinkNotServing(std::string* why);

}  // namespace realtime

#endif
