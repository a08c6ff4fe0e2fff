// Every command but open and mode takes only an MFD that is open, so that no key,
// button or redraw goes to an MFD that is not there.
#include "mfd_commands.h"
#include "mfd_picture.h"
#include "script_error.h"
#include "script_values.h"
#include "value_text.h"

#include <cctype>
#include <cstdint>
#include <filesystem>

namespace mfd_commands {

using simhost::MfdAt;

namespace {

constexpr long kMostPixels = 4096;

// VESSEL POS as the messages name an MFD.
std::string Place(const std::string& vessel, const std::string& position) {
    return OutputWord(vessel) + " " + position;
}

// The MFD at (VESSEL, POS) of an mfd command; `mustBeOpen` makes a closed one an error.
MfdAt MfdArg(CommandContext& context, const std::string& vessel, const std::string& position, bool mustBeOpen) {
    const ScriptNames::NamedObject& o = context.Names().ObjectNamed(vessel);
    if (o.deleted) throw ScriptError(OutputWord(vessel) + " is deleted");
    MfdAt at{o.handle, PosArg(position)};
    if (mustBeOpen && !simhost::MfdIsOpen(at))
        throw ScriptError("no MFD is open at " + Place(vessel, position));
    return at;
}

simhost::MfdFrame Redraw(MfdAt at, const std::string& where) {
    simhost::MfdFrame frame = simhost::RedrawMfd(at);
    if (!frame.drawn) throw ScriptError("the MFD at " + where + " drew nothing (its Update answered false)");
    return frame;
}

// A shape as mfd show lists it: the kind, its points (a polygon's and a
// polyline's after their number), then the pen's colour and, for the shapes
// that fill, the brush's ("-" for none); a pixel's own colour.
std::string ShapeText(const simhost::DrawnShape& s) {
    using simhost::DrawnShape;
    static const char* const kNames[] = {"line", "rect", "ellipse", "polygon", "polyline", "pixel"};
    std::string text = kNames[s.kind];
    if (s.kind == DrawnShape::kPolygon || s.kind == DrawnShape::kPolyline) text += " " + std::to_string(s.points.size());
    for (const DrawnShape::Point& p : s.points) text += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    if (s.kind == DrawnShape::kPixel) return text + " " + ColourText(s.pixelColour);
    text += " " + (s.pen ? ColourText(s.pen->colour) : std::string("-"));
    const bool fills = s.kind == DrawnShape::kRectangle || s.kind == DrawnShape::kEllipse || s.kind == DrawnShape::kPolygon;
    if (fills) text += " " + (s.brush ? ColourText(*s.brush) : std::string("-"));
    return text;
}

const char* AlignText(const simhost::DrawnText& t) {
    static const char* const kNames[3][3] = {{"left-top", "left-baseline", "left-bottom"},
                                             {"center-top", "center-baseline", "center-bottom"},
                                             {"right-top", "right-baseline", "right-bottom"}};
    const unsigned h = static_cast<unsigned>(t.alignH), v = static_cast<unsigned>(t.alignV);
    return h < 3 && v < 3 ? kNames[h][v] : "unknown";
}

}  // namespace

const std::string& PngFileArg(const std::string& file) {
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    if (!png) throw ScriptError("FILE must be a path ending .png, not " + OutputWord(file));
    return file;
}

int PosArg(const std::string& position) {
    if (position == "left") return 0;
    if (position == "right") return 1;
    try {
        return static_cast<int>(ParseIntIn(position, "POS", 0, 11));
    } catch (const ScriptError&) {
        throw ScriptError("POS must be left, right or a number from 0 to 11, not " + OutputWord(position));
    }
}

DWORD LetterArg(const std::string& letter) {
    const DWORD key = letter.size() == 1 ? simhost::KeyCodeOfLetter(letter[0]) : 0;
    if (key == 0) throw ScriptError("LETTER must be one letter A to Z, not " + OutputWord(letter));
    return key;
}

void CheckPosition(const Args& a) { PosArg(a[1]); }

void CheckOpen(const Args& a) {
    if (a.size() == 3) throw UsageError("WIDTH and HEIGHT go together");
    PosArg(a[1]);
    if (a.size() > 2) ParseIntIn(a[2], "WIDTH", 1, kMostPixels);
    if (a.size() > 3) ParseIntIn(a[3], "HEIGHT", 1, kMostPixels);
}

void CheckKey(const Args& a) {
    PosArg(a[1]);
    LetterArg(a[2]);
}

void CheckButton(const Args& a) {
    PosArg(a[1]);
    ParseIntIn(a[2], "N", 0, 11);
    if (a.size() > 3) ParseInt(a[3], "EVENTBITS", true);
}

void CheckPng(const Args& a) {
    PosArg(a[1]);
    PngFileArg(a[2]);
}

void Open(CommandContext& context, const Args& a) {
    const MfdAt at = MfdArg(context, a[0], a[1], false);
    const long width = a.size() > 2 ? ParseIntIn(a[2], "WIDTH", 1, kMostPixels) : 300;
    const long height = a.size() > 3 ? ParseIntIn(a[3], "HEIGHT", 1, kMostPixels) : 300;
    std::string why;
    if (!simhost::OpenMfd(at, static_cast<unsigned>(width), static_cast<unsigned>(height), "", &why))
        throw ScriptError("cannot open an MFD at " + Place(a[0], a[1]) + ": " + why);
    context.NoteOpenedMfd(at, Place(a[0], a[1]));
}

void Mode(CommandContext& context, const Args& a) {
    const MfdAt at = MfdArg(context, a[0], a[1], false);
    std::string why;
    if (!simhost::SelectMfdMode(at, a[2], &why))
        throw ScriptError("cannot open mode " + OutputWord(a[2]) + " at " + Place(a[0], a[1]) + ": " + why);
    context.NoteOpenedMfd(at, Place(a[0], a[1]));
}

void Close(CommandContext& context, const Args& a) { simhost::CloseMfd(MfdArg(context, a[0], a[1], true)); }

void Refreshes(CommandContext& context, const Args& a) {
    context.Print(std::to_string(simhost::MfdButtonRefreshes(MfdArg(context, a[0], a[1], true))));
}

void Key(CommandContext& context, const Args& a) {
    const MfdAt at = MfdArg(context, a[0], a[1], true);
    const DWORD key = LetterArg(a[2]);
    context.Print(BoolText(simhost::MfdKey(at, key)));
}

void Button(CommandContext& context, const Args& a) {
    const MfdAt at = MfdArg(context, a[0], a[1], true);
    const int button = static_cast<int>(ParseIntIn(a[2], "N", 0, 11));
    const int events = a.size() > 3 ? ParseInt(a[3], "EVENTBITS", true) : PANEL_MOUSE_LBDOWN;
    context.Print(BoolText(simhost::MfdButton(at, button, events)));
}

// --stable: every address a text shows as the monitor writes a handle ("0x" and
// the pointer's upper-case hex digits, a word of its own) by its name in the
// script, or its stable name, when it is one the run knows: an object of the
// host or of the script, a label's block, an address given @N already. A text
// that only looks like one (0x0123456789ABCDEFtail, or an address nothing is
// at) is a module's text and stays as it is.
std::string StableText(CommandContext& context, const std::string& text) {
    constexpr std::size_t kDigits = 2 * sizeof(void*);
    auto wordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool address = text.compare(i, 2, "0x") == 0 && i + 2 + kDigits <= text.size() &&
                       (i == 0 || !wordByte(text[i - 1])) &&
                       (i + 2 + kDigits == text.size() || !wordByte(text[i + 2 + kDigits]));
        for (std::size_t k = 0; address && k < kDigits; ++k) {
            const auto c = static_cast<unsigned char>(text[i + 2 + k]);
            address = std::isdigit(c) || (c >= 'A' && c <= 'F');
        }
        const auto handle = address ? reinterpret_cast<OBJHANDLE>(static_cast<std::uintptr_t>(
                                          std::stoull(text.substr(i + 2, kDigits), nullptr, 16)))
                                    : nullptr;
        if (handle == nullptr || !(simhost::IsLive(handle) || context.Names().Names(handle))) {
            out += text[i++];
            continue;
        }
        out += context.Names().HandleName(handle);
        i += 2 + kDigits;
    }
    return out;
}

void Show(CommandContext& context, const Args& a) {
    const simhost::MfdFrame frame = Redraw(MfdArg(context, a[0], a[1], true), Place(a[0], a[1]));
    auto shape = frame.shapes.begin();
    for (std::size_t i = 0; i <= frame.texts.size(); ++i) {
        for (; shape != frame.shapes.end() && shape->textsBefore <= i; ++shape) context.Print(ShapeText(*shape));
        if (i == frame.texts.size()) break;
        const simhost::DrawnText& t = frame.texts[i];
        context.Print(Joined({std::to_string(t.x), std::to_string(t.y), ColourText(t.colour), OutputWord(t.fontFace),
                              std::to_string(t.fontHeight), AlignText(t)}) +
                      " " + OutputLineText(context.stable ? StableText(context, t.text) : t.text));
    }
}

void Png(CommandContext& context, const Args& a) {
    const MfdAt at = MfdArg(context, a[0], a[1], true);
    const std::string& file = PngFileArg(a[2]);
    const simhost::MfdFrame frame = Redraw(at, Place(a[0], a[1]));
    std::vector<std::optional<std::string>> labels;
    for (int b = 0; b < kMfdButtons; ++b) labels.push_back(simhost::MfdButtonLabel(at, b));
    std::string why;
    // A relative path is under the output directory; the script's author names the file.
    const std::string path = std::filesystem::path(file).is_absolute() ? file : context.OutputDir() + "/" + file;
    if (!WriteMfdPicture(frame, labels, path, &why))
        throw ScriptError("cannot write " + file + ": " + why);
}

}  // namespace mfd_commands
