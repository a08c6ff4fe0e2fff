// The live MFD in the terminal (terminal_watch.h).
#include "terminal_watch.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <map>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 26;   // text rows of the display, the title's included
constexpr int kDigitButtons = 5;
constexpr double kSecondsPerSpace = 1.0;
constexpr double kStep = 0.1;

// ---- Raw input ---------------------------------------------------------------------
// The saved settings live in statics because the signal handler needs them.

termios g_saved;
volatile sig_atomic_t g_raw = 0;
volatile sig_atomic_t g_cursorHidden = 0;

// Only calls that are safe in a signal handler.
void RestoreTerminal() {
    if (g_raw) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_raw = 0;
    }
    if (g_cursorHidden) {
        const char show[] = "\x1b[?25h";
        ssize_t ignored = write(STDOUT_FILENO, show, sizeof show - 1);
        (void)ignored;
        g_cursorHidden = 0;
    }
}

void OnSignal(int signal) {
    RestoreTerminal();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class RawInput {
public:
    RawInput() {
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, OnSignal);
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
        termios raw = g_saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));   // ISIG stays: Ctrl-C still stops
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) g_raw = 1;
    }
    ~RawInput() {
        RestoreTerminal();
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, SIG_DFL);
    }
    RawInput(const RawInput&) = delete;
    RawInput& operator=(const RawInput&) = delete;

    // The next key, or nothing at the end of the input.
    std::optional<char> Next() {
        for (;;) {
            char c = 0;
            ssize_t n = read(STDIN_FILENO, &c, 1);
            if (n == 1) return c;
            if (n < 0 && errno == EINTR) continue;
            return std::nullopt;
        }
    }
};

// ---- The picture in text --------------------------------------------------------------

struct Cell {
    char c = ' ';
    DWORD colour = 0;
};

std::string Ansi(DWORD colour) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\x1b[38;2;%u;%u;%um", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buffer;
}

// Texts are laid out in 64 bits, where no coordinate a module gives (INT_MIN,
// INT_MAX) overflows, and clipped to the display: a text is on it when the
// middle of its letters is, and some of them fall in the display's columns; it
// shows those, on the row of its bottom, or of the display's bottom when its own
// lies below. So the grid never has more rows or columns than the display has
// pixels.

// a / b rounded down, b > 0: a text just left of the display starts left of column 0.
long long FloorDiv(long long a, long long b) { return a / b - (a % b < 0 ? 1 : 0); }

struct Placed {
    long long bottom;        // the pixel row it stands on (the bottom of its letters), on the display
    long long column;        // of its first letter
    long long first, last;   // its letters on the display: [first, last)
};

Placed Place(const simhost::DrawnText& t, const simhost::MfdFrame& frame) {
    const long long height = t.fontHeight > 0 ? t.fontHeight : static_cast<long long>(frame.charHeight);
    const long long y = t.y, length = static_cast<long long>(t.text.size());
    Placed p{y, FloorDiv(t.x, std::max(1u, frame.charWidth)), 0, 0};
    switch (t.alignV) {
    case oapi::Sketchpad::TOP: p.bottom = y + height - 1; break;
    case oapi::Sketchpad::BASELINE: p.bottom = y + height / 3; break;
    case oapi::Sketchpad::BOTTOM: p.bottom = y - 1; break;
    }
    if (t.alignH == oapi::Sketchpad::CENTER) p.column -= length / 2;
    if (t.alignH == oapi::Sketchpad::RIGHT) p.column -= length;
    const long long middle = p.bottom - height / 2;
    if (middle < 0 || middle >= static_cast<long long>(frame.height)) return p;
    p.bottom = std::min(p.bottom, static_cast<long long>(frame.height) - 1);
    const long long columns = frame.width / std::max(1u, frame.charWidth);
    p.first = std::max(0LL, -p.column);
    p.last = std::max(p.first, std::min(length, columns - p.column));
    return p;
}

bool Shown(const Placed& p) { return p.first < p.last; }

// The terminal row of each text line shown: the lines in order from the top, a
// row each, and a blank row only where the display leaves a line out (a gap of
// more than one line pitch), so that an entry's lines stand together whatever
// the display's height. The pitch is the smallest step between two lines.
std::map<long long, std::size_t> TerminalRows(const simhost::MfdFrame& frame) {
    std::set<long long> bottoms;
    for (const simhost::DrawnText& t : frame.texts)
        if (const Placed p = Place(t, frame); Shown(p)) bottoms.insert(p.bottom);
    long long pitch = 0;
    for (auto it = bottoms.begin(); it != bottoms.end() && std::next(it) != bottoms.end(); ++it) {
        const long long step = *std::next(it) - *it;
        if (pitch == 0 || step < pitch) pitch = step;
    }
    if (pitch <= 0) pitch = std::max(1LL, static_cast<long long>(frame.height) / kRows);
    std::map<long long, std::size_t> rows;
    long long row = 0, previous = 0;
    for (long long bottom : bottoms) {
        row = rows.empty() ? bottom / pitch : row + std::max(1LL, (bottom - previous + pitch / 2) / pitch);
        rows[bottom] = static_cast<std::size_t>(row);
        previous = bottom;
    }
    return rows;
}

std::string Screen(const simhost::MfdFrame& frame, simhost::MfdAt at, const std::string& where, bool colour,
                   const std::string& note) {
    const std::size_t width = frame.width / std::max(1u, frame.charWidth);
    const std::map<long long, std::size_t> rows = TerminalRows(frame);
    std::size_t rowCount = kRows;
    for (const auto& [bottom, row] : rows) rowCount = std::max(rowCount, row + 1);
    std::vector<std::vector<Cell>> grid(rowCount, std::vector<Cell>(width));
    for (const simhost::DrawnText& t : frame.texts) {
        const Placed p = Place(t, frame);
        if (!Shown(p)) continue;
        std::vector<Cell>& row = grid[rows.at(p.bottom)];
        for (long long i = p.first; i < p.last; ++i) {
            const auto byte = static_cast<unsigned char>(t.text[static_cast<std::size_t>(i)]);
            row[static_cast<std::size_t>(p.column + i)] = {
                byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?', t.colour};
        }
    }

    std::string s = colour ? "\x1b[H\x1b[2J" : "";
    const std::string heading = " " + where + " ";
    s += "+" + heading + std::string(width > heading.size() ? width - heading.size() : 0, '-') + "+\n";
    for (const auto& row : grid) {
        s += colour ? "|\x1b[48;2;6;10;8m" : "|";
        DWORD current = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < width; ++i) {
            const Cell cell = i < row.size() ? row[i] : Cell{};
            if (colour && cell.c != ' ' && cell.colour != current) {
                s += Ansi(cell.colour);
                current = cell.colour;
            }
            s += cell.c;
        }
        s += colour ? "\x1b[0m|\n" : "|\n";
    }
    s += "+" + std::string(width, '-') + "+\n";
    for (int b = 0; b < kDigitButtons; ++b) {
        std::optional<std::string> label = simhost::MfdButtonLabel(at, b);
        s += " " + std::to_string(b + 1) + " " + (label ? *label : std::string("---")) + " ";
    }
    char time[64];
    std::snprintf(time, sizeof time, "\n t = %.1f s%s", simhost::SimTime(), simhost::Paused() ? " (paused)" : "");
    s += std::string(time) + "    M P N R F keys, 1-5 buttons, space: +1 s, q: quit\n";
    if (!note.empty()) s += " " + note + "\n";
    return s;
}

// What a key does; the note for the next screen.
std::string Act(char key, simhost::MfdAt at) {
    const char upper = static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
    if (upper == 'M' || upper == 'P' || upper == 'N' || upper == 'R' || upper == 'F') {
        const bool consumed = simhost::MfdKey(at, simhost::KeyCodeOfLetter(upper));
        return std::string("key ") + upper + (consumed ? "" : ": not consumed");
    }
    if (key >= '1' && key < '1' + kDigitButtons) {
        const bool consumed = simhost::MfdButton(at, key - '1', PANEL_MOUSE_LBDOWN);
        return std::string("button ") + key + (consumed ? "" : ": not consumed");
    }
    if (key == ' ') {
        if (!simhost::SimulationRunning()) return "no simulation is running";
        std::string why;
        if (!simhost::Step(kSecondsPerSpace, kStep, &why)) return "cannot step: " + why;
        return "one second on";
    }
    return "";   // other keys (a newline from a file, say) do nothing
}

}  // namespace

bool WatchMfd(simhost::MfdAt at, const std::string& where, std::ostream& out, std::string* error) {
    const bool colour = isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr;
    if (colour) {
        out << "\x1b[?25l" << std::flush;   // no cursor blinking over the display
        g_cursorHidden = 1;
    }
    RawInput input;
    std::string note;
    for (;;) {
        simhost::MfdFrame frame = simhost::RedrawMfd(at);
        if (!frame.drawn) {
            *error = "the MFD at " + where + " no longer draws";
            return false;
        }
        out << Screen(frame, at, where, colour, note) << (colour ? "" : "\n") << std::flush;
        std::optional<char> key = input.Next();
        if (!key || *key == 'q' || *key == 'Q') return true;
        note = Act(*key, at);
        while (note.empty()) {   // keys that do nothing leave the screen as it is
            key = input.Next();
            if (!key || *key == 'q' || *key == 'Q') return true;
            note = Act(*key, at);
        }
    }
}
