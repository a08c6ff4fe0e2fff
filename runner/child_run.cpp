// The child and its watcher (child_run.h).
#include "child_run.h"
#include "hostapp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace child_run {
namespace {

// Fork maps this page before it forks, so both processes reach the same memory through the same
// pointer. SharedPage, StartLine and SetPhase dereference it unchecked, so Fork must have run
// first.
Page* g_page = nullptr;
// One variable with two roles: after the fork each process keeps its own end here and closes the
// other.
int g_records = -1;   // the pipe: the child's write end, the watcher's read end
// Stays -1 until the fork, and is 0 in the child itself. OnStop must test for a positive value,
// because kill with 0 or -1 addresses a whole group of processes.
pid_t g_child = -1;
volatile sig_atomic_t g_stop = 0;   // a signal from outside, for the watcher

// The child's hold on the pipe. A module may close any descriptor, or open
// another where the pipe's was, so the child keeps its end high above those a
// module is given (the lowest free), and before each record checks that its
// descriptor is still the pipe; when it is not, it opens the pipe again through
// the watcher's read end (/proc/WATCHER/fd/N, which opens the pipe itself).
pid_t g_self = -1;   // the child: a process a module forked is not it
pid_t g_watcher = -1;
int g_watcherEnd = -1;
dev_t g_pipeDevice = 0;
ino_t g_pipeInode = 0;

bool IsThePipe(int fd) {
    struct stat s {};
    return fd >= 0 && fstat(fd, &s) == 0 && S_ISFIFO(s.st_mode) && s.st_dev == g_pipeDevice &&
           s.st_ino == g_pipeInode;
}

// fd moved high (close-on-exec): the highest few below the descriptor limit,
// at most 4096 so that the descriptor table stays small. fd itself where that fails.
int High(int fd) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return fd;
    const rlim_t top = std::min<rlim_t>(limit.rlim_cur, 4096);
    if (top <= 64 || static_cast<rlim_t>(fd) >= top - 64) return fd;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(top - 64));
    if (high < 0) return fd;
    close(fd);
    return high;
}

// True when g_records is the pipe's write end, opened again if it had to be.
bool HoldPipe() {
    if (IsThePipe(g_records)) return true;
    // Not ours any more: never closed here, it may be the module's now.
    const std::string path = "/proc/" + std::to_string(g_watcher) + "/fd/" + std::to_string(g_watcherEnd);
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (!IsThePipe(fd)) {
        close(fd);
        return false;
    }
    g_records = High(fd);
    return true;
}

// A record: a kind byte, then fields, each a 4-byte length and its bytes.
// Only the child sends: a copy a module forked that carries on without exec
// would tell its own run again.
void Send(char kind, const std::vector<std::string>& fields) {
    if (getpid() != g_self || !HoldPipe()) return;
    std::string record(1, kind);
    for (const std::string& f : fields) {
        const std::uint32_t n = static_cast<std::uint32_t>(f.size());
        record.append(reinterpret_cast<const char*>(&n), sizeof n);
        record += f;
    }
    const std::uint32_t total = static_cast<std::uint32_t>(record.size());
    record.insert(0, reinterpret_cast<const char*>(&total), sizeof total);
    for (std::size_t at = 0; at < record.size();) {
        const ssize_t n = write(g_records, record.data() + at, record.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;   // no watcher: nothing to tell
        at += static_cast<std::size_t>(n);
    }
}

// The complete records in `buffer`, taken out of it; a record the child did not
// finish writing stays (and is dropped with the child).
std::vector<std::pair<char, std::vector<std::string>>> Take(std::string* buffer) {
    std::vector<std::pair<char, std::vector<std::string>>> records;
    std::size_t at = 0;
    for (;;) {
        std::uint32_t total;
        // `at` never passes the buffer's size, so this unsigned subtraction cannot wrap. The next
        // test subtracts the length bytes as well, which is sound only after this one has found
        // them present.
        if (buffer->size() - at < sizeof total) break;
        std::memcpy(&total, buffer->data() + at, sizeof total);
        if (buffer->size() - at - sizeof total < total || total == 0) break;
        const std::string record = buffer->substr(at + sizeof total, total);
        at += sizeof total + total;
        std::vector<std::string> fields;
        // Field 0 starts after the kind byte. The test is <= so that an empty last field still
        // counts: in a 19-byte record whose last length stands at 15, 15 + 4 <= 19 holds and "" is
        // added. Watch checks the number of fields, so a lost empty failure text would drop the
        // expectation.
        for (std::size_t f = 1; f + sizeof total <= record.size();) {
            std::uint32_t n;
            std::memcpy(&n, record.data() + f, sizeof n);
            f += sizeof n;
            fields.push_back(record.substr(f, n));
            f += n;
        }
        records.emplace_back(record[0], std::move(fields));
    }
    // Erasing once at the end keeps `at` valid during the loop and leaves the start of an
    // unfinished record at the front, where the next chunk is appended to it.
    buffer->erase(0, at);
    return records;
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGPIPE: return "SIGPIPE";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return nullptr;
    }
}

std::string Signal(int sig) {
    const char* name = SignalName(sig);
    return name != nullptr ? name : "signal " + std::to_string(sig);
}

bool Stopping(int sig) { return sig == SIGINT || sig == SIGTERM || sig == SIGHUP; }

// Keeps the first signal for Watch's verdict but passes on later ones too. It runs in a signal
// handler, so it is limited to a sig_atomic_t and kill, which is async-signal-safe.
extern "C" void OnStop(int sig) {
    if (g_stop == 0) g_stop = sig;
    if (g_child > 0) kill(g_child, sig);   // the child may not be in our process group
}

// The child can die while it writes the page, so the text is cut at `size` if no terminator is
// found.
std::string Terminated(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

bool Fork() {
    void* page = mmap(nullptr, sizeof(Page), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) throw std::runtime_error(std::string("cannot share memory: ") + std::strerror(errno));
    g_page = new (page) Page{};
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::cout.flush();
    std::cerr.flush();
    const pid_t parent = getpid();
    g_child = fork();
    if (g_child < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    if (g_child == 0) {
        close(pipeEnds[0]);
        g_self = getpid();
        g_watcher = parent;
        g_watcherEnd = pipeEnds[0];
        struct stat s {};
        fstat(pipeEnds[1], &s);
        g_pipeDevice = s.st_dev;
        g_pipeInode = s.st_ino;
        g_records = High(pipeEnds[1]);
        // A watcher that is killed takes its child with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(kUnusable);
        simhost::MirrorRunningModule(g_page->module, sizeof g_page->module);
        return true;
    }
    close(pipeEnds[1]);
    g_records = pipeEnds[0];
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
    return false;
}

Page& SharedPage() { return *g_page; }

void EndIfCopy() {
    if (getpid() != g_self) _exit(0);
}

void StartLine(int line, const std::string& words) {
    // copy adds no terminator. It takes at most 511 bytes, so index n is still inside the 512-byte
    // array when the terminator is written; longer lines are cut.
    std::size_t n = words.copy(g_page->command, sizeof g_page->command - 1);
    g_page->command[n] = '\0';
    g_page->line = line;
    g_page->started = g_page->started + 1;
}

void SetPhase(Phase phase) { g_page->phase = phase; }

void SendExpectation(const JunitCase& e) { Send('E', {std::to_string(e.line), e.command, e.failure}); }

void SendVerdict(int status, bool died, int line, const std::string& command, const std::string& message) {
    Send('V', {std::to_string(status), died ? "1" : "0", std::to_string(line), command, message});
}

int Watch(const Watched& what, JunitRun* report) {
    using Clock = std::chrono::steady_clock;
    std::string buffer;
    bool open = true, exited = false, verdict = false, timedOut = false;
    int waitStatus = 0, verdictStatus = 0;
    double spent = 0;   // seconds of the timeout's clock
    Clock::time_point last = Clock::now();
    for (;;) {
        // No writer (a read of 0) is the child's end, or a module closed the
        // child's descriptor and the child opens the pipe again for its next
        // record: the pipe is read until the child has ended, and then, once
        // its end is known, drained.
        const bool ended = exited;
        bool ready = false, unheld = false;
        if (open) {
            pollfd fd{g_records, POLLIN, 0};
            if (poll(&fd, 1, ended ? 0 : 20) > 0) {
                ready = true;
                char chunk[4096];
                const ssize_t n = read(g_records, chunk, sizeof chunk);
                if (n > 0) buffer.append(chunk, static_cast<std::size_t>(n));
                else if (n == 0) unheld = true;
                else if (errno != EINTR) open = false;
            }
        } else if (!exited) {
            usleep(20000);
        }
        for (auto& [kind, f] : Take(&buffer)) {
            if (kind == 'E' && f.size() == 3) report->cases.push_back({std::atoi(f[0].c_str()), f[1], f[2]});
            if (kind == 'V' && f.size() == 5) {
                verdict = true;
                verdictStatus = std::atoi(f[0].c_str());
                report->died = f[1] == "1";
                report->deathLine = std::atoi(f[2].c_str());
                report->deathCommand = f[3];
                report->death = f[4];
            }
        }
        // Whoever else holds the pipe (a process the child forked) is not waited for.
        if (ended && (!open || !ready || unheld)) break;
        if (!exited) {
            const pid_t done = waitpid(g_child, &waitStatus, WNOHANG);
            if (done == g_child) exited = true;
        }
        if (exited) continue;
        if (unheld) usleep(20000);
        const Clock::time_point now = Clock::now();
        if (g_page->phase != kWatching) spent += std::chrono::duration<double>(now - last).count();
        last = now;
        if (!exited && what.timeout > 0 && spent >= what.timeout) {
            kill(g_child, SIGKILL);
            waitpid(g_child, &waitStatus, 0);
            exited = timedOut = true;
            open = false;
        }
    }
    close(g_records);

    const int line = g_page->line;
    const std::string module = Terminated(g_page->module, sizeof g_page->module);
    const std::string command = Terminated(g_page->command, sizeof g_page->command);
    const int left = what.lines - g_page->started;
    bool failed = false;
    for (const JunitCase& c : report->cases) failed = failed || !c.failure.empty();
    report->notRun = left;

    std::string death;   // what the child could not say
    int status;
    const std::string who = module.empty() ? "the runner" : "module " + module;
    if (timedOut) {
        death = who + " timed out (--timeout " + [&] {
            std::string t = std::to_string(what.timeout);
            t.erase(t.find_last_not_of('0') + 1);
            if (!t.empty() && t.back() == '.') t.pop_back();
            return t;
        }() + ")";
        status = kTimedOut;
    } else if (WIFSIGNALED(waitStatus)) {
        const int sig = WTERMSIG(waitStatus);
        if (Stopping(sig) && g_page->phase == kWatching) {
            return failed ? kFailed : kPassed;   // --watch stopped: the script's verdict stands
        } else if (Stopping(sig) && (g_stop != 0 || module.empty())) {
            death = "stopped by " + Signal(sig);
            status = 128 + sig;
        } else {
            death = who + " crashed (" + Signal(sig) + ")";
            status = kModuleDied;
        }
    } else if (!verdict) {
        const int code = WEXITSTATUS(waitStatus);
        death = who + " ended the process (exit status " + std::to_string(code) + ")";
        if (module.empty())
            death += left > 0 ? " with " + std::to_string(left) + (left == 1 ? " line" : " lines") + " left"
                              : " before the end of the run";
        status = kModuleDied;
    } else {
        // The child's verdict, unless its exit said otherwise (a sanitizer's
        // report of leaks at exit, say).
        const int code = WEXITSTATUS(waitStatus);
        return code != verdictStatus && code != 0 ? code : verdictStatus;
    }
    std::cout.flush();
    std::cerr << what.script << ':' << line << ": " << death << '\n';
    report->died = true;
    report->deathLine = line;
    report->deathCommand = command;
    report->death = death;
    report->notRun = left;
    return status;
}

}  // namespace child_run
