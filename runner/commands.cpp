/*
 * Runs the lines of a script against a simulated host and the core library it loads, printing
 * results as plain lines. One static table ties a command's name and word counts to the member
 * function that carries it out; Check and Run both find commands through Lookup. Check must come
 * before Run, because the command methods index their arguments without testing how many there
 * are. Between lines the runner keeps the named objects, the memory behind labels, the bound core
 * and the last MFD opened. A command that cannot be carried out throws ScriptError, while a core
 * export that answers false is an ordinary printed result.
 */
#include "commands.h"
#include "mfd_picture.h"
#include "script_error.h"
#include "simworld.h"
#include "script_values.h"
#include "value_text.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

using simhost::MfdAt;

// One row of the table. The two counts cover the words after the name, so the second word of an
// mfd command is not counted. The group is compared by pointer in CommandReference, so rows of one
// group must share the same constant and stand next to each other, or the heading is printed
// again.
struct ScriptRunner::Command {
    const char* group;     // heading in the reference
    const char* name;      // one word, or "mfd" and a second word
    const char* words;     // what follows the name
    int minArgs, maxArgs;  // maxArgs -1: no limit
    const char* help;
    void (ScriptRunner::*run)(const Args&);
};

namespace {

using Command = ScriptRunner::Command;

const char kWorld[] = "The simulation's objects";
const char kSimulation[] = "Modules and the simulation";
const char kCore[] = "Calls of the core's exports";
const char kMfd[] = "The MFD";

constexpr double kDefaultStep = 0.1;
constexpr double kMostSteps = 1e6;            // a step command beyond this is surely a typo
// A starting size and not a limit: CallWithTexts grows the buffers once if the core reports more.
// Texts that fit in 256 bytes need a single call.
constexpr unsigned kFirstTextCapacity = 256;  // text outputs start with buffers of this size
// 16,777,216 bytes. It bounds what CallWithTexts will allocate on the word of the core, so a
// garbage size ends in an error message and not in a huge allocation.
constexpr unsigned kMostTextBytes = 1u << 24;
constexpr long kMostCapacity = 1L << 20;
constexpr long kMostResults = 1000000;        // a reading that goes on longer has lost its way
constexpr long kMostPixels = 4096;
constexpr std::size_t kLabelBlock = 256;      // the memory behind a structure label

// Put and Get each switch over these values with no default branch, so a new value needs a case in
// both as well as a row in kTypes.
enum class ValueType { Int, Bool, Double, Vector, Matrix3, Matrix4, Handle, Text, Struct, OldStruct };

struct TypeInfo {
    const char* word;
    ValueType type;
    // Put reads this many words between TYPE and VESSEL. For the vector and matrix types it must
    // equal the number of doubles in the structure, as Put writes one double for each word.
    int values;   // words a put takes for one value
};

const TypeInfo kTypes[] = {
    {"int", ValueType::Int, 1},         {"bool", ValueType::Bool, 1},       {"double", ValueType::Double, 1},
    {"vector", ValueType::Vector, 3},   {"matrix3", ValueType::Matrix3, 9}, {"matrix4", ValueType::Matrix4, 16},
    {"handle", ValueType::Handle, 1},   {"text", ValueType::Text, 1},       {"struct", ValueType::Struct, 1},
    {"oldstruct", ValueType::OldStruct, 1},
};

// Turns a TYPE word into its row. The list in the error is built from the same table, so a new
// type shows up there by itself. The reference stays valid for the whole run, since kTypes is
// static.
const TypeInfo& TypeArg(const std::string& word) {
    for (const TypeInfo& t : kTypes)
        if (word == t.word) return t;
    std::string all;
    for (const TypeInfo& t : kTypes) all += std::string(all.empty() ? "" : " ") + t.word;
    throw ScriptError("TYPE must be one of " + all + ", not " + OutputWord(word));
}

// Ties a kind word of the object command to the host's type number. Vessels are not among the
// kinds because the vessel command makes them.
struct ObjectKind {
    const char* word;
    int type;
};
const ObjectKind kObjectKinds[] = {{"planet", OBJTP_PLANET},     {"star", OBJTP_STAR},   {"base", OBJTP_SURFBASE},
                                   {"generic", OBJTP_GENERIC},   {"celestial", OBJTP_CBODY}};

// The result is passed straight on as the exclude-own flag of the find and log exports, so own
// gives true.
bool OwnArg(const std::string& word) {
    if (word == "own") return true;   // the requester's own are left out
    if (word == "all") return false;
    throw ScriptError("own or all expected, not " + OutputWord(word));
}

// Passes an export pointer through if it is bound and throws if it is null, so a core without that
// export fails the one command that asked for it and is not called through a null pointer.
template <typename Fn>
Fn Need(Fn fn, const char* name) {
    if (fn == nullptr) throw ScriptError(std::string("the core has no export ") + name);
    return fn;
}
// The name is used twice, once as the member of the binding and once as text, so the error names
// the very export that was looked up.
#define EXPORT(core, name) Need((core).name, #name)

std::string Joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

// strnlen stops at the capacity, so a buffer the core left without a terminator is still read
// within its bounds.
std::string TextIn(const std::vector<char>& buffer, std::size_t capacity) {
    return std::string(buffer.data(), strnlen(buffer.data(), capacity));
}

// One export call with N text outputs, by the core's two-call protocol: buffers
// of kFirstTextCapacity first, and when a text did not fit, once more with
// buffers of the sizes the core reported. call(buffers, sizes, attempt) makes
// the call; it puts back what the first call moved on (the log's cursor) before
// the second. The texts are set only when the export answers true.
template <std::size_t N, typename Call>
bool CallWithTexts(std::array<std::string, N>* texts, Call call) {
    std::array<std::vector<char>, N> buffers;
    std::array<unsigned, N> sizes;
    for (std::size_t i = 0; i < N; ++i) {
        buffers[i].assign(kFirstTextCapacity, '\0');
        sizes[i] = kFirstTextCapacity;
    }
    // Two attempts at most. With two texts and reported sizes of 300 and 10, the first does not
    // fit in 256, so both are fetched again, now with buffers of 300 and 10 bytes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::array<char*, N> data;
        for (std::size_t i = 0; i < N; ++i) data[i] = buffers[i].data();
        if (!call(data.data(), sizes.data(), attempt)) return false;
        // A single text that does not fit spoils the whole attempt, because one call fills all N
        // buffers together.
        bool fitted = true;
        for (std::size_t i = 0; i < N; ++i) fitted = fitted && sizes[i] <= buffers[i].size();
        if (fitted) {
            for (std::size_t i = 0; i < N; ++i) (*texts)[i] = TextIn(buffers[i], buffers[i].size());
            return true;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (sizes[i] > kMostTextBytes)
                throw ScriptError("the core reported a text of " + std::to_string(sizes[i]) + " bytes");
            // A reported size of 0 still gets one byte, so that the second call receives a real
            // buffer. The size is then set again from the buffer, since the core reads it as the
            // capacity and overwrites it with what it needs.
            buffers[i].assign(sizes[i] > 0 ? sizes[i] : 1, '\0');
            sizes[i] = static_cast<unsigned>(buffers[i].size());
        }
    }
    // Reached when the second call still asks for more than it had asked for the first time.
    // Giving up here keeps a core whose sizes keep growing from holding the runner in a loop.
    throw ScriptError("the core reported larger texts again on the second call");
}

// A buffer of exactly `capacity` bytes for a direct call, followed by guard
// bytes that show whether the core wrote past the capacity it was given.
class GuardedBuffer {
public:
    // With a capacity of 8, bytes 0 to 7 belong to the core and bytes 8 to 23 are guards. The
    // first byte is cleared so that a buffer the core leaves alone reads as an empty text. With a
    // capacity of 0 there is no such byte, and data() points at the first guard.
    explicit GuardedBuffer(unsigned capacity) : capacity_(capacity), bytes_(capacity + kGuard, kGuardByte) {
        if (capacity > 0) bytes_[0] = '\0';
    }
    char* data() { return bytes_.data(); }
    // The guards are compared before the text is taken, so an overrun is reported in place of a
    // result. A capacity of 0 gives an empty text.
    std::string Text() const {
        for (std::size_t i = capacity_; i < bytes_.size(); ++i)
            if (bytes_[i] != kGuardByte) throw ScriptError("the core wrote past the capacity of the buffer");
        return capacity_ > 0 ? std::string(bytes_.data(), strnlen(bytes_.data(), capacity_)) : std::string();
    }

private:
    static constexpr std::size_t kGuard = 16;
    static constexpr char kGuardByte = 0x5A;
    unsigned capacity_;
    std::vector<char> bytes_;
};

// A path of the host tree for load and unload. Only relative paths without ".."
// are taken, so that a script loads nothing from outside the tree.
const std::string& TreePath(const std::string& path) {
    // An empty path, a leading slash of either kind and a colon anywhere are refused at once; the
    // colon rules out drive letters such as C:.
    bool inside = !path.empty() && path[0] != '/' && path[0] != '\\' && path.find(':') == std::string::npos;
    std::size_t start = 0;
    // Looks at the path one component at a time, with both slashes as separators. For a/../b the
    // components are a and then .., which ends the loop with inside false. A name that merely
    // contains dots, such as a..b, passes, because the whole component is compared.
    while (inside && start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        inside = path.compare(start, end - start, "..") != 0;
        start = end + 1;
    }
    if (!inside) throw ScriptError("PATH must be relative to the host tree and stay inside it, not " + OutputWord(path));
    return path;
}

// The command a line names; *argStart is where its arguments begin.
const Command& Lookup(const std::vector<Command>& table, const std::vector<std::string>& words,
                      std::size_t* argStart) {
    // The mfd commands are named by two words, so mfd key ship left A is looked up as "mfd key"
    // and its arguments begin at word 2. Other commands have theirs from word 1. The line must
    // hold at least one word, as words[0] is read without a test.
    const bool mfd = words[0] == "mfd";
    if (mfd && words.size() < 2) throw ScriptError("mfd needs one of open close key button show png");
    const std::string name = mfd ? "mfd " + words[1] : words[0];
    for (const Command& c : table)
        if (name == c.name) {
            *argStart = mfd ? 2 : 1;
            return c;
        }
    if (mfd) throw ScriptError("unknown mfd command " + OutputWord(words[1]) + "; one of open close key button show png");
    throw ScriptError("unknown command " + OutputWord(words[0]) + " (varx-host --help lists them)");
}

std::string Usage(const Command& c) { return std::string("usage: ") + c.name + (*c.words ? " " : "") + c.words; }

// The number of words put takes with that TYPE word.
void CheckPutWords(const Command& c, const std::vector<std::string>& args) {
    const TypeInfo& t = TypeArg(args[2]);
    // MODULE, VAR and TYPE come first, then the values, then VESSEL. A vector therefore needs 3 +
    // 3 + 1 = 7 words and a matrix4 needs 3 + 16 + 1 = 20. Put relies on this count when it copies
    // the values.
    const std::size_t want = 3 + static_cast<std::size_t>(t.values) + 1;
    if (args.size() != want)
        throw ScriptError(Usage(c) + " (a " + t.word + " takes " + std::to_string(t.values) +
                          (t.values == 1 ? " value)" : " values)"));
}

}  // namespace

const std::vector<ScriptRunner::Command>& ScriptRunner::Table() {
    // Built at the first call and kept until the program ends, so the references Lookup hands out
    // stay valid. The order of the rows is the order in which the reference prints them.
    static const std::vector<Command> table = {
        {kWorld, "vessel", "NAME", 1, 1, "makes a vessel", &ScriptRunner::Vessel},
        {kWorld, "object", "planet|star|base|generic|celestial NAME", 2, 2, "makes an object of that kind",
         &ScriptRunner::Object},
        {kWorld, "delete", "NAME", 1, 1, "deletes the object; its name goes on standing for the stale handle",
         &ScriptRunner::Delete},
        {kWorld, "focus", "NAME", 1, 1, "gives the vessel the input focus", &ScriptRunner::Focus},

        {kSimulation, "load", "PATH", 1, 1, "loads a plug-in or client module (PATH relative to the host tree)",
         &ScriptRunner::Load},
        {kSimulation, "unload", "PATH", 1, 1, "unloads it again", &ScriptRunner::Unload},
        {kSimulation, "start", "", 0, 0, "starts the simulation (time 0)", &ScriptRunner::Start},
        {kSimulation, "end", "", 0, 0, "ends it; every MFD closes", &ScriptRunner::End},
        {kSimulation, "step", "SECONDS [DT]", 1, 2,
         "runs SECONDS of simulation time in steps of DT (default 0.1), each with its pre- and post-step notifications",
         &ScriptRunner::StepTime},
        {kSimulation, "pause", "on|off", 1, 1, "pauses the simulation (steps run, time stands still) or resumes it",
         &ScriptRunner::Pause},

        {kCore, "put", "MODULE VAR TYPE VALUE... VESSEL", 5, -1,
         "VnxPut_<type>_v1 on behalf of MODULE; prints true or false", &ScriptRunner::Put},
        {kCore, "get", "REQUESTER MODULE VAR TYPE VESSEL [CAPACITY]", 5, 6,
         "VnxGet_<type>_v1 on behalf of REQUESTER; prints true and the value, or false. For text, CAPACITY makes one "
         "call with a buffer of that many bytes and prints the buffer and the size the core reported",
         &ScriptRunner::Get},
        {kCore, "del", "MODULE VAR VESSEL", 3, 3, "VnxDel_any_v1; prints true or false", &ScriptRunner::Del},
        {kCore, "find", "REQUESTER MODFILTER VARFILTER VESSEL|null own|all [INDEX]", 5, 6,
         "VnxFind_v1 (own: leave out REQUESTER's own variables); prints true TYPECODE MODULE VAR VESSEL, or false. "
         "Without INDEX the whole enumeration from 0, one line a variable, then false",
         &ScriptRunner::Find},
        {kCore, "log", "REQUESTER own|all", 2, 2,
         "the whole reading of VnxGet_log_v1 from cursor 0 (own: leave out REQUESTER's own entries), one line an "
         "entry: true KIND REQUESTER MODULE VAR VESSEL SUCCESS; then false",
         &ScriptRunner::Log},
        {kCore, "resetlog", "", 0, 0, "VnxRst_log_v1; prints true or false", &ScriptRunner::ResetLog},
        {kCore, "version", "REQUESTER [CAPACITY]", 1, 2,
         "VnxGet_ver_v1; prints true and the text (with CAPACITY as for get text), or false", &ScriptRunner::Version},
        {kCore, "objtype", "NAME|null|badaddr", 1, 1,
         "VnxObj_typ_v1 with the address of the handle (badaddr: an address that cannot be read); prints the number",
         &ScriptRunner::ObjType},

        {kMfd, "mfd open", "VESSEL POS [WIDTH HEIGHT]", 2, 4,
         "opens an MFD, in the first registered mode, at POS (left, right or 0 to 11), WIDTH by HEIGHT pixels "
         "(default 300 by 300, at most 4096)",
         &ScriptRunner::MfdOpen},
        {kMfd, "mfd close", "VESSEL POS", 2, 2, "closes it", &ScriptRunner::MfdClose},
        {kMfd, "mfd key", "VESSEL POS LETTER", 3, 3, "a key press (A to Z); prints true when the MFD consumed it",
         &ScriptRunner::MfdKey},
        {kMfd, "mfd button", "VESSEL POS N [EVENTBITS]", 3, 4,
         "a mouse event on button N (0 to 11; EVENTBITS default 1, left button down, 0x.. allowed); prints true "
         "when consumed",
         &ScriptRunner::MfdButton},
        {kMfd, "mfd show", "VESSEL POS", 2, 2,
         "redraws the MFD and prints each text in draw order: X Y #RRGGBB FONT HEIGHT ALIGN TEXT",
         &ScriptRunner::MfdShow},
        {kMfd, "mfd png", "VESSEL POS FILE", 3, 3,
         "redraws the MFD and writes its picture to FILE (relative, ending .png, under the output directory)",
         &ScriptRunner::MfdPng},
    };
    return table;
}

// The stream is held by reference, so it must outlive the runner. The output directory is put in
// front of the file names given to mfd png.
ScriptRunner::ScriptRunner(std::ostream& out, std::string outputDir) : out_(out), outputDir_(std::move(outputDir)) {}

ScriptRunner::~ScriptRunner() {
    // The page exists only if objtype badaddr was run. The length must be the one ObjType mapped,
    // which is why both ask for the page size.
    if (unreadable_ != nullptr) munmap(unreadable_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
}

// Stops at the first line that fails and throws its error with the line number. It only reads the
// table and the words; no command method is called from here.
void ScriptRunner::Check(const std::vector<ScriptLine>& lines) {
    for (const ScriptLine& line : lines) {
        try {
            std::size_t start = 0;
            const Command& c = Lookup(Table(), line.words, &start);
            const std::vector<std::string> args(line.words.begin() + static_cast<long>(start), line.words.end());
            const int n = static_cast<int>(args.size());
            // This test has to come before CheckPutWords, which reads args[2]; the minimum of 5
            // words for put guarantees that the word is there.
            if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs)) throw ScriptError(Usage(c));
            if (c.run == &ScriptRunner::Put) CheckPutWords(c, args);
            // The table's range of 2 to 4 words would let a WIDTH without a HEIGHT through, so the
            // count of 3 is refused separately.
            if (c.run == &ScriptRunner::MfdOpen && n == 3) throw ScriptError(Usage(c) + " (WIDTH and HEIGHT go together)");
        } catch (const ScriptError& e) {
            // Lookup, Usage and the type check know nothing of line numbers, so the error is
            // thrown anew with the number added.
            throw ScriptError(e.what(), line.number);
        }
    }
}

// Finds the command again and calls its method with the words after the name. The counts are not
// tested here, so a line must have passed Check first. Errors leave without a line number.
void ScriptRunner::Run(const ScriptLine& line) {
    std::size_t start = 0;
    const Command& c = Lookup(Table(), line.words, &start);
    (this->*c.run)(Args(line.words.begin() + static_cast<long>(start), line.words.end()));
}

std::string ScriptRunner::CommandReference() {
    std::string text;
    const char* group = nullptr;
    for (const Command& c : Table()) {
        // Compares pointers and not text, which works because the rows of a group all hold the
        // same constant. The blank line between groups is left out before the first heading.
        if (group != c.group) {
            group = c.group;
            text += std::string(text.empty() ? "" : "\n") + group + ":\n";
        }
        text += std::string("  ") + c.name + (*c.words ? " " : "") + c.words + "\n";
        // The description, wrapped to fit 80 columns.
        std::string line;
        std::istringstream words(c.help);
        for (std::string word; words >> word;) {
            // The indent of 6 and a line of at most 74 characters add up to 80 columns. The 1 is
            // the space before the next word; a single word longer than 74 still gets a line of
            // its own.
            if (!line.empty() && line.size() + 1 + word.size() > 74) {
                text += "      " + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        text += "      " + line + "\n";
    }
    return text;
}

// Gives the MFD opened last, as long as the host still has it open. The host is asked each time
// because a close or the end of the simulation does not clear lastMfd_. The description is written
// only when there is an MFD to return.
std::optional<MfdAt> ScriptRunner::LastOpenMfd(std::string* description) const {
    if (!lastMfd_ || !simhost::MfdIsOpen(*lastMfd_)) return std::nullopt;
    if (description != nullptr) *description = lastMfdText_;
    return lastMfd_;
}

// Flushes after each line, so results already printed are out of the stream before the next call
// into a module.
void ScriptRunner::Print(const std::string& line) { out_ << line << '\n' << std::flush; }

// ---- Names ------------------------------------------------------------------------

void ScriptRunner::MakeObject(const std::string& name, int type) {
    // HandleArg and ObjType read these two words as special addresses before they look for an
    // object, so an object of that name could not be reached.
    if (name == "null" || name == "badaddr")
        throw ScriptError(name + " cannot name an object: it stands for a special address");
    for (const NamedObject& o : objects_)
        if (o.name == name && !o.deleted) throw ScriptError("an object named " + OutputWord(name) + " exists already");
    OBJHANDLE h = simCreateObject(type, name.c_str());
    if (h == nullptr) throw ScriptError("the host made no object (it has no room left)");
    objects_.push_back({name, h, false});
}

// Searches from the newest entry back. After vessel A, delete A, vessel A, the name A means the
// second vessel. Deleted objects are found as well, so callers that need a living one must test
// the flag themselves.
ScriptRunner::NamedObject& ScriptRunner::ObjectNamed(const std::string& name) {
    for (auto o = objects_.rbegin(); o != objects_.rend(); ++o)
        if (o->name == name) return *o;
    throw ScriptError("no object named " + OutputWord(name));
}

// Accepts null and the names of deleted objects, so a script can hand the core a null or a stale
// handle on purpose.
OBJHANDLE ScriptRunner::HandleArg(const std::string& word) {
    return word == "null" ? nullptr : ObjectNamed(word).handle;
}

// The way back from a handle to the script's name for it. Deleted objects are searched too, so a
// stale handle still prints as a name; a handle the script did not make prints through HandleText.
std::string ScriptRunner::HandleName(OBJHANDLE handle) const {
    if (handle == nullptr) return "null";
    for (const NamedObject& o : objects_)
        if (o.handle == handle) return o.name;
    return HandleText(handle);
}

// The first use of a label makes its zero-filled block, and later uses give the same address. That
// lets a script put a structure in one line and recognise it by its label when a get returns the
// pointer. The runner owns the blocks.
void* ScriptRunner::LabelAddress(const std::string& label) {
    if (label == "null") return nullptr;
    auto& block = labels_[label];
    if (block == nullptr) block.reset(new unsigned char[kLabelBlock]());
    return block.get();
}

// The reverse of LabelAddress. An address that belongs to no label is printed through HandleText,
// so a pointer from elsewhere is shown and not taken for an error.
std::string ScriptRunner::LabelName(const void* address) const {
    if (address == nullptr) return "null";
    for (const auto& [label, block] : labels_)
        if (block.get() == address) return label;
    return HandleText(const_cast<void*>(address));
}

// Turns VESSEL and POS into an MFD address. The words left and right are other names for 0 and 1,
// so "ship left" and "ship 0" are the same MFD. A deleted vessel is refused here, unlike in
// HandleArg.
MfdAt ScriptRunner::MfdArg(const std::string& vessel, const std::string& position, bool mustBeOpen) {
    const NamedObject& o = ObjectNamed(vessel);
    if (o.deleted) throw ScriptError(OutputWord(vessel) + " is deleted");
    int pos = 0;
    if (position == "left") {
        pos = 0;
    } else if (position == "right") {
        pos = 1;
    } else {
        try {
            // The parser's own error is replaced by one that also mentions left and right, which
            // the parser does not know about.
            pos = static_cast<int>(ParseIntIn(position, "POS", 0, 11));
        } catch (const ScriptError&) {
            throw ScriptError("POS must be left, right or a number from 0 to 11, not " + OutputWord(position));
        }
    }
    MfdAt at{o.handle, pos};
    if (mustBeOpen && !simhost::MfdIsOpen(at))
        throw ScriptError("no MFD is open at " + OutputWord(vessel) + " " + position);
    return at;
}

// Loads the core at first use, so a script that calls no export runs without it. Later calls
// return the same binding.
VarxBinding& ScriptRunner::Core() {
    if (!core_.Loaded()) {
        std::string why;
        core_.Bind(VNX_CORE_PATH, &why);   // a missing export fails only the commands that need it
        if (!core_.Loaded()) throw ScriptError("cannot load the core Modules/Varx2.dll: " + why);
    }
    return core_;
}

// ---- The world ----------------------------------------------------------------------

void ScriptRunner::Vessel(const Args& a) { MakeObject(a[0], OBJTP_VESSEL); }

void ScriptRunner::Object(const Args& a) {
    for (const ObjectKind& k : kObjectKinds)
        if (a[0] == k.word) return MakeObject(a[1], k.type);
    throw ScriptError("the kind must be planet, star, base, generic or celestial, not " + OutputWord(a[0]));
}

// Marks the entry and keeps it, so the name goes on giving the old handle to put, get and find.
// The mark is set only after the host has agreed to delete.
void ScriptRunner::Delete(const Args& a) {
    NamedObject& o = ObjectNamed(a[0]);
    if (o.deleted) throw ScriptError(OutputWord(a[0]) + " is deleted already");
    if (!simDeleteObject(o.handle)) throw ScriptError("the host did not delete " + OutputWord(a[0]));
    o.deleted = true;
}

void ScriptRunner::Focus(const Args& a) {
    const NamedObject& o = ObjectNamed(a[0]);
    if (o.deleted) throw ScriptError(OutputWord(a[0]) + " is deleted");
    if (!simSetFocus(o.handle)) throw ScriptError(OutputWord(a[0]) + " is not a vessel");
}

// ---- Modules and the simulation ------------------------------------------------------

namespace {

// The host's reasons name files by their full paths; the script knows them by
// their paths in the tree.
std::string InTree(std::string why) {
    // The slash is part of the search text, so what remains is a path relative to the tree. It
    // also means the search text is never empty, so each pass shortens the message and the loop
    // ends.
    const std::string tree = simhost::HostTree() + "/";
    for (std::size_t at; (at = why.find(tree)) != std::string::npos;) why.erase(at, tree.size());
    return why;
}

}  // namespace

void ScriptRunner::Load(const Args& a) {
    std::string why;
    // TreePath throws before the host is called, so a refused path never reaches the module
    // loader.
    if (!simhost::LoadModule(TreePath(a[0]), &why)) throw ScriptError("cannot load " + a[0] + ": " + InTree(why));
}

void ScriptRunner::Unload(const Args& a) {
    std::string why;
    if (!simhost::UnloadModule(TreePath(a[0]), &why)) throw ScriptError("cannot unload " + a[0] + ": " + InTree(why));
}

void ScriptRunner::Start(const Args&) {
    std::string why;
    if (!simhost::StartSimulation(51544.5, &why)) throw ScriptError("cannot start: " + why);
}

void ScriptRunner::End(const Args&) {
    std::string why;
    if (!simhost::EndSimulation(&why)) throw ScriptError("cannot end: " + why);
}

void ScriptRunner::StepTime(const Args& a) {
    const double seconds = ParseNumber(a[0], "SECONDS");
    const double dt = a.size() > 1 ? ParseNumber(a[1], "DT") : kDefaultStep;
    if (seconds < 0) throw ScriptError("SECONDS must not be negative");
    // DT must be known to be above 0 before the division in the next check.
    if (dt <= 0) throw ScriptError("DT must be above 0");
    // Rounded up, so a last partial step counts as one. With the default DT of 0.1, 10 seconds are
    // 100 steps and pass, while 200000 seconds would be 2000000 steps and are refused.
    if (std::ceil(seconds / dt) > kMostSteps)
        throw ScriptError("that is more than " + std::to_string(static_cast<long>(kMostSteps)) + " steps");
    std::string why;
    if (!simhost::Step(seconds, dt, &why)) throw ScriptError("cannot step: " + why);
}

void ScriptRunner::Pause(const Args& a) {
    if (a[0] != "on" && a[0] != "off") throw ScriptError("on or off expected, not " + OutputWord(a[0]));
    if (!simhost::SimulationRunning()) throw ScriptError("cannot pause: no simulation is running");
    simhost::SetPaused(a[0] == "on");
}

// ---- The core's exports ---------------------------------------------------------------

void ScriptRunner::Put(const Args& a) {
    const TypeInfo& t = TypeArg(a[2]);
    const char* module = a[0].c_str();
    const char* variable = a[1].c_str();
    const OBJHANDLE vessel = HandleArg(a.back());
    // Everything between TYPE and the last word. In put M V vector 1 2 3 ship the values are 1, 2
    // and 3 and the vessel is ship.
    const std::vector<std::string> v(a.begin() + 3, a.end() - 1);
    // Writes as many doubles as there are value words, with no look at the size of the target. The
    // count tested by CheckPutWords is what keeps it within the vector or matrix.
    auto numbers = [&v](double* data, const char* what) {
        for (std::size_t i = 0; i < v.size(); ++i) data[i] = ParseNumber(v[i], what);
    };
    bool done = false;
    switch (t.type) {
    case ValueType::Int: {
        // Each value is parsed before the export is looked up, so a malformed one fails without
        // the core being loaded for it.
        const int value = ParseInt(v[0], "an int");
        done = EXPORT(Core(), VnxPut_int_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Bool: {
        const bool value = ParseBool(v[0], "a bool");
        done = EXPORT(Core(), VnxPut_bool_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Double: {
        const double value = ParseNumber(v[0], "a double");
        done = EXPORT(Core(), VnxPut_double_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Vector: {
        VECTOR3 value;
        numbers(value.data, "a vector's element");
        done = EXPORT(Core(), VnxPut_VECTOR3_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Matrix3: {
        MATRIX3 value;
        numbers(value.data, "a matrix element");
        done = EXPORT(Core(), VnxPut_MATRIX3_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Matrix4: {
        MATRIX4 value;
        numbers(value.data, "a matrix element");
        done = EXPORT(Core(), VnxPut_MATRIX4_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Handle: {
        const OBJHANDLE value = HandleArg(v[0]);
        done = EXPORT(Core(), VnxPut_OBJHANDLE_v1)(module, variable, &value, vessel);
        break;
    }
    case ValueType::Text:
        done = EXPORT(Core(), VnxPut_c_str_v1)(module, variable, v[0].c_str(), vessel);
        break;
    case ValueType::Struct: {
        // The structure types pass the label's address itself, where the number types pass the
        // address of a local copy. The block stays allocated after the command, so the pointer
        // does not dangle while the runner lives. The label null passes a null pointer.
        auto* value = static_cast<VxStruct*>(LabelAddress(v[0]));
        done = EXPORT(Core(), VnxPut_VxStruct_v1)(module, variable, value, vessel);
        break;
    }
    case ValueType::OldStruct: {
        auto* value = static_cast<VxBase*>(LabelAddress(v[0]));
        done = EXPORT(Core(), VnxPut_VxBase_v1)(module, variable, value, vessel);
        break;
    }
    }
    Print(BoolText(done));
}

void ScriptRunner::Get(const Args& a) {
    const TypeInfo& t = TypeArg(a[3]);
    const char* requester = a[0].c_str();
    const char* module = a[1].c_str();
    const char* variable = a[2].c_str();
    const OBJHANDLE vessel = HandleArg(a[4]);
    const bool direct = a.size() > 5;
    // Capacity makes sense only where the caller supplies a buffer, so it is refused for the other
    // types before the core is called.
    if (direct && t.type != ValueType::Text) throw ScriptError("CAPACITY goes with text only");
    const auto capacity = direct ? static_cast<unsigned>(ParseIntIn(a[5], "CAPACITY", 0, kMostCapacity)) : 0u;

    VarxBinding& core = Core();
    // The value arrives already turned into text, even when the answer is false and it is dropped.
    // This is why the locals in the cases below are initialised: otherwise a false answer would
    // format an indeterminate value.
    auto result = [this](bool done, const std::string& value) { Print(done ? "true " + value : "false"); };
    switch (t.type) {
    case ValueType::Int: {
        int value = 0;
        bool done = EXPORT(core, VnxGet_int_v1)(requester, module, variable, &value, vessel);
        return result(done, IntText(value));
    }
    case ValueType::Bool: {
        bool value = false;
        bool done = EXPORT(core, VnxGet_bool_v1)(requester, module, variable, &value, vessel);
        return result(done, BoolText(value));
    }
    case ValueType::Double: {
        double value = 0;
        bool done = EXPORT(core, VnxGet_double_v1)(requester, module, variable, &value, vessel);
        return result(done, FixedText(value));
    }
    case ValueType::Vector: {
        VECTOR3 value{};
        bool done = EXPORT(core, VnxGet_VECTOR3_v1)(requester, module, variable, &value, vessel);
        return result(done, VectorText(value));
    }
    case ValueType::Matrix3: {
        MATRIX3 value{};
        bool done = EXPORT(core, VnxGet_MATRIX3_v1)(requester, module, variable, &value, vessel);
        return result(done, Matrix3Text(value));
    }
    case ValueType::Matrix4: {
        MATRIX4 value{};
        bool done = EXPORT(core, VnxGet_MATRIX4_v1)(requester, module, variable, &value, vessel);
        return result(done, Matrix4Text(value));
    }
    case ValueType::Handle: {
        OBJHANDLE value = nullptr;
        bool done = EXPORT(core, VnxGet_OBJHANDLE_v1)(requester, module, variable, &value, vessel);
        return result(done, OutputWord(HandleName(value)));
    }
    case ValueType::Text: {
        auto getText = EXPORT(core, VnxGet_c_str_v1);
        if (direct) {
            // A direct call is made once, with no second try for a larger buffer, so the script
            // sees what the core does with exactly this capacity. The size printed is whatever the
            // core left in the variable.
            GuardedBuffer buffer(capacity);
            unsigned size = capacity;
            bool done = getText(requester, module, variable, buffer.data(), &size, vessel);
            return result(done, OutputWord(buffer.Text()) + " " + std::to_string(size));
        }
        std::array<std::string, 1> text;
        bool done = CallWithTexts(&text, [&](char** b, unsigned* s, int) {
            return getText(requester, module, variable, b[0], &s[0], vessel);
        });
        return result(done, OutputWord(text[0]));
    }
    case ValueType::Struct: {
        VxStruct* value = nullptr;
        bool done = EXPORT(core, VnxGet_VxStruct_v1)(requester, module, variable, &value, vessel);
        return result(done, OutputWord(LabelName(value)));
    }
    case ValueType::OldStruct: {
        VxBase* value = nullptr;
        bool done = EXPORT(core, VnxGet_VxBase_v1)(requester, module, variable, &value, vessel);
        return result(done, OutputWord(LabelName(value)));
    }
    }
}

void ScriptRunner::Del(const Args& a) {
    const OBJHANDLE vessel = HandleArg(a[2]);
    Print(BoolText(EXPORT(Core(), VnxDel_any_v1)(a[0].c_str(), a[1].c_str(), vessel)));
}

// With an INDEX, makes one call and prints its line. Without one, counts up from 0 until the
// export answers false, and that false is printed too as the end of the list.
void ScriptRunner::Find(const Args& a) {
    const OBJHANDLE vesselFilter = HandleArg(a[3]);
    const bool excludeOwn = OwnArg(a[4]);
    const bool one = a.size() > 5;
    const int first = one ? ParseInt(a[5], "INDEX") : 0;
    auto find = EXPORT(Core(), VnxFind_v1);

    // One call at `index`; prints its line and answers the export's result.
    auto call = [&](int index) {
        char type = 0;
        OBJHANDLE vessel = nullptr;
        std::array<std::string, 2> names;
        bool found = CallWithTexts(&names, [&](char** b, unsigned* s, int) {
            return find(&type, b[0], &s[0], b[1], &s[1], &vessel, &index, a[0].c_str(), a[1].c_str(), a[2].c_str(),
                        vesselFilter, excludeOwn);
        });
        Print(found ? Joined({"true", OutputWord(std::string(1, type)), OutputWord(names[0]), OutputWord(names[1]),
                              OutputWord(HandleName(vessel))})
                    : "false");
        return found;
    };
    if (one) {
        call(first);
        return;
    }
    // The condition makes the call and the body only counts. Indices 0 to 999999 may all be found;
    // after that the count reaches kMostResults and the command stops with an error.
    for (long index = 0; call(static_cast<int>(index));)
        if (++index >= kMostResults) throw ScriptError("the enumeration did not end after " + std::to_string(index));
}

void ScriptRunner::Log(const Args& a) {
    const bool excludeOwn = OwnArg(a[1]);
    auto getLog = EXPORT(Core(), VnxGet_log_v1);
    // The cursor belongs to the core, which moves it on with each entry delivered; the runner only
    // restores it for a repeated call and checks that it grows.
    int cursor = 0;
    for (long entries = 0;; ++entries) {
        if (entries >= kMostResults) throw ScriptError("the log reading did not end after " + std::to_string(entries));
        const int before = cursor;
        char kind = 0;
        bool success = false;
        std::array<std::string, 4> fields;   // requester, module, variable, vessel
        bool delivered = CallWithTexts(&fields, [&](char** b, unsigned* s, int attempt) {
            // The first call may have moved the cursor although its texts did not fit. If it went
            // from 5 to 6, the repeated call must start from 5 again, or the entry would be lost
            // and the next one printed in its place.
            if (attempt > 0) cursor = before;   // the same entry again, with larger buffers
            return getLog(&kind, b[0], &s[0], b[1], &s[1], b[2], &s[2], b[3], &s[3], &success, &cursor,
                          a[0].c_str(), excludeOwn);
        });
        if (!delivered) {
            Print("false");
            return;
        }
        Print(Joined({"true", OutputWord(std::string(1, kind)), OutputWord(fields[0]), OutputWord(fields[1]),
                      OutputWord(fields[2]), OutputWord(fields[3]), BoolText(success)}));
        // A cursor that stands still or goes back would bring the same entries again, so the
        // reading stops at once and does not wait for the limit on entries.
        if (cursor <= before) throw ScriptError("the core did not move the log's cursor on");
    }
}

void ScriptRunner::ResetLog(const Args&) { Print(BoolText(EXPORT(Core(), VnxRst_log_v1)())); }

void ScriptRunner::Version(const Args& a) {
    auto getVersion = EXPORT(Core(), VnxGet_ver_v1);
    if (a.size() > 1) {
        const auto capacity = static_cast<unsigned>(ParseIntIn(a[1], "CAPACITY", 0, kMostCapacity));
        GuardedBuffer buffer(capacity);
        unsigned size = capacity;
        bool done = getVersion(a[0].c_str(), buffer.data(), &size);
        Print(done ? Joined({"true", OutputWord(buffer.Text()), std::to_string(size)}) : "false");
        return;
    }
    std::array<std::string, 1> text;
    bool done = CallWithTexts(&text, [&](char** b, unsigned* s, int) { return getVersion(a[0].c_str(), b[0], &s[0]); });
    Print(done ? "true " + OutputWord(text[0]) : "false");
}

// The export takes the address of a handle and not the handle. So null passes a valid pointer to a
// null handle, while badaddr passes a pointer that cannot be read at all.
void ScriptRunner::ObjType(const Args& a) {
    auto objectType = EXPORT(Core(), VnxObj_typ_v1);
    if (a[0] == "badaddr") {
        if (unreadable_ == nullptr) {
            // A page mapped with PROT_NONE faults on any access, which makes the address
            // unreadable for certain, where an arbitrary number might happen to be mapped. It is
            // made once, kept for later calls and unmapped by the destructor.
            void* page = mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_NONE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (page == MAP_FAILED) throw ScriptError("cannot make an unreadable address");
            unreadable_ = page;
        }
        Print(std::to_string(objectType(static_cast<const OBJHANDLE*>(unreadable_))));
        return;
    }
    const OBJHANDLE handle = HandleArg(a[0]);
    Print(std::to_string(objectType(&handle)));
}

// ---- The MFD ---------------------------------------------------------------------------

void ScriptRunner::MfdOpen(const Args& a) {
    const MfdAt at = MfdArg(a[0], a[1], false);
    // WIDTH and HEIGHT are either both given or both left out, since Check refuses three words;
    // otherwise the size is 300 by 300.
    const long width = a.size() > 2 ? ParseIntIn(a[2], "WIDTH", 1, kMostPixels) : 300;
    const long height = a.size() > 3 ? ParseIntIn(a[3], "HEIGHT", 1, kMostPixels) : 300;
    std::string why;
    if (!simhost::OpenMfd(at, static_cast<unsigned>(width), static_cast<unsigned>(height), "", &why))
        throw ScriptError("cannot open an MFD at " + OutputWord(a[0]) + " " + a[1] + ": " + why);
    // Set after the host has opened the MFD, so a failed open leaves the earlier one as the last.
    lastMfd_ = at;
    lastMfdText_ = OutputWord(a[0]) + " " + a[1];
}

// Leaves lastMfd_ as it is; LastOpenMfd finds out from the host that the MFD has gone.
void ScriptRunner::MfdClose(const Args& a) { simhost::CloseMfd(MfdArg(a[0], a[1], true)); }

void ScriptRunner::MfdKey(const Args& a) {
    const MfdAt at = MfdArg(a[0], a[1], true);
    // A word of any length but one becomes 0 without being looked up, so an empty word is not
    // indexed, and 0 is treated as no letter.
    const DWORD key = a[2].size() == 1 ? simhost::KeyCodeOfLetter(a[2][0]) : 0;
    if (key == 0) throw ScriptError("LETTER must be one letter A to Z, not " + OutputWord(a[2]));
    Print(BoolText(simhost::MfdKey(at, key)));
}

void ScriptRunner::MfdButton(const Args& a) {
    const MfdAt at = MfdArg(a[0], a[1], true);
    const int button = static_cast<int>(ParseIntIn(a[2], "N", 0, 11));
    const int events = a.size() > 3 ? ParseInt(a[3], "EVENTBITS", true) : PANEL_MOUSE_LBDOWN;
    Print(BoolText(simhost::MfdButton(at, button, events)));
}

namespace {

// Shared by show and png, so both work on a fresh frame and both refuse an MFD that drew nothing.
// The second argument is used only to name the MFD in the error.
simhost::MfdFrame Redraw(MfdAt at, const std::string& where) {
    simhost::MfdFrame frame = simhost::RedrawMfd(at);
    if (!frame.drawn) throw ScriptError("the MFD at " + where + " drew nothing (its Update answered false)");
    return frame;
}

const char* AlignText(const simhost::DrawnText& t) {
    static const char* const kNames[3][3] = {{"left-top", "left-baseline", "left-bottom"},
                                             {"center-top", "center-baseline", "center-bottom"},
                                             {"right-top", "right-baseline", "right-bottom"}};
    // The cast to unsigned turns a negative value into a large one, so one comparison covers both
    // ends of the range. Rows are horizontal and columns vertical: 1 and 2 give center-bottom, and
    // 3 in either place gives unknown.
    const unsigned h = static_cast<unsigned>(t.alignH), v = static_cast<unsigned>(t.alignV);
    return h < 3 && v < 3 ? kNames[h][v] : "unknown";
}

}  // namespace

void ScriptRunner::MfdShow(const Args& a) {
    const simhost::MfdFrame frame = Redraw(MfdArg(a[0], a[1], true), OutputWord(a[0]) + " " + a[1]);
    for (const simhost::DrawnText& t : frame.texts)
        Print(Joined({std::to_string(t.x), std::to_string(t.y), ColourText(t.colour), OutputWord(t.fontFace),
                      std::to_string(t.fontHeight), AlignText(t)}) +
              " " + OutputLineText(t.text));
}

void ScriptRunner::MfdPng(const Args& a) {
    const MfdAt at = MfdArg(a[0], a[1], true);
    const std::string& file = a[2];
    // The length must be above 4, so the bare name .png is refused and a.png is accepted. The
    // ending is compared exactly, so .PNG does not pass.
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    bool inside = png;
    try {
        // Called for its checks alone. Its error speaks of PATH and the host tree, so it is caught
        // and replaced by one that names FILE and the output directory.
        TreePath(file);
    } catch (const ScriptError&) {
        inside = false;
    }
    if (!inside)
        throw ScriptError("FILE must be a relative path ending .png that stays inside the output directory, not " +
                          OutputWord(file));
    // The file name is checked before this, so a refused name causes no redraw.
    const simhost::MfdFrame frame = Redraw(at, OutputWord(a[0]) + " " + a[1]);
    std::vector<std::optional<std::string>> labels;
    // The place in the list is the button number, so a button without a label must still add its
    // empty optional; skipping it would shift the labels after it.
    for (int b = 0; b < kMfdButtons; ++b) labels.push_back(simhost::MfdButtonLabel(at, b));
    std::string why;
    if (!WriteMfdPicture(frame, labels, outputDir_ + "/" + file, &why))
        throw ScriptError("cannot write " + file + ": " + why);
}
