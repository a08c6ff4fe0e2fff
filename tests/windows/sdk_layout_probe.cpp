// Our SDK declarations in the simulator's ABI, held to the simulator's own
// layouts and vtable orders. Compiled in that ABI: the layouts are checked as it
// compiles, the vtable slots when sdk_abi_test.cpp calls in.
#include "Orbitersdk.h"

#include <stddef.h>

#pragma clang diagnostic ignored "-Winvalid-offsetof"

#ifdef _WIN64
// Pointer width is one of the things that differ between the two targets, so the layouts below are
// written as multiples of it, and one assertion serves both builds.
constexpr size_t kPointer = 8;
#else
constexpr size_t kPointer = 4;
#endif
// Short form for the assertions: 3 * P, for instance, means 12 bytes on x86 and 24 on x64.
constexpr size_t P = kPointer;

// Eight bytes per component with no padding: 3, 9 and 16 components give 24, 72 and 128 bytes.
static_assert(sizeof(VECTOR3) == 24 && sizeof(MATRIX3) == 72 && sizeof(MATRIX4) == 128, "value types");
// Windows keeps long at 4 bytes on x64 too, so DWORD has one width in both builds.
static_assert(sizeof(DWORD) == 4 && sizeof(bool) == 1, "DWORD is unsigned long, bool one byte");
static_assert(sizeof(OAPI_MSGTYPE) == (P == 8 ? 8 : 4), "int in x86, LRESULT in x64");
// Without the packing, the single byte after two pointers would be padded to pointer alignment: 24
// bytes instead of 17 on x64, 12 instead of 9 on x86. An array of these entries would then be
// walked with the wrong stride.
static_assert(sizeof(MFDBUTTONMENU) == 2 * P + 1 && offsetof(MFDBUTTONMENU, selchar) == 2 * P, "packed to 1");
// Each of the four members starts on a pointer boundary: offsets 0, 8, 16 and 24 on x64, 0, 4, 8
// and 12 on x86.
static_assert(sizeof(MFDMODESPECEX) == 4 * P && offsetof(MFDMODESPECEX, key) == P &&
                  offsetof(MFDMODESPECEX, context) == 2 * P && offsetof(MFDMODESPECEX, msgproc) == 3 * P,
              "MFDMODESPECEX");
// The part before spec takes 8 bytes on both targets; what remains after it is one pointer, giving
// 8 + 8 = 16 or 8 + 4 = 12.
static_assert(sizeof(MFDMODEOPENSPEC) == (P == 8 ? 16 : 12) && offsetof(MFDMODEOPENSPEC, spec) == 8,
              "MFDMODEOPENSPEC");
// On x64 the members take 8 + 2 + 2 = 12 bytes, rounded up to 16 by the pointer's alignment; on
// x86 4 + 2 + 2 = 8 needs no rounding.
static_assert(sizeof(VESSEL) == 2 * P, "VESSEL: a pointer and two shorts, no vtable");
// A data member added to any of these classes would shift the members of every vessel class
// derived from it, so the equal sizes must hold.
static_assert(sizeof(VESSEL2) == 3 * P && sizeof(VESSEL3) == sizeof(VESSEL2) && sizeof(VESSEL4) == sizeof(VESSEL2),
              "VESSEL2 to VESSEL4: a vtable before VESSEL's part, no data of their own");
static_assert(sizeof(TOUCHDOWNVTX) == 56 && offsetof(TOUCHDOWNVTX, mu_lng) == 48, "TOUCHDOWNVTX");
// The sum is vtable, four 4-byte ints, then pV and instr: 8 + 16 + 8 + 8 = 40 on x64 and 4 + 16 +
// 4 + 4 = 28 on x86. MFD2 may add virtual functions but no data.
static_assert(sizeof(MFD) == (P == 8 ? 40 : 28) && sizeof(MFD2) == sizeof(MFD), "MFD, MFD2");
static_assert(sizeof(oapi::Module) == 3 * P, "Module: vtable, version, hModule");
// The styles are separate bits, so they combine by OR: bold and italic together make 3. Such
// constants are compiled into each caller as plain numbers, so a changed value would give no link
// error.
static_assert(FONT_NORMAL == 0 && FONT_BOLD == 1 && FONT_ITALIC == 2 && FONT_UNDERLINE == 4, "FontStyle");
static_assert(OAPI_MSG_MFD_OPENED == 1 && OAPI_MSG_MFD_CLOSED == 2 && OAPI_MSG_MFD_OPENEDEX == 4, "messages");
// Here msgproc follows at 2 * P, one pointer earlier than in MFDMODESPECEX, so the two records
// cannot stand in for each other.
static_assert(sizeof(MFDMODESPEC) == 3 * P && offsetof(MFDMODESPEC, msgproc) == 2 * P, "MFDMODESPEC");
static_assert(sizeof(oapi::IVECTOR2) == 8 && offsetof(oapi::IVECTOR2, y) == 4, "IVECTOR2: two LONGs");
// Four bytes per float and no rounding up: FVECTOR3 stays at 12 bytes, not 16.
static_assert(sizeof(oapi::FVECTOR2) == 8 && sizeof(oapi::FVECTOR3) == 12 && sizeof(oapi::FVECTOR4) == 16 &&
                  sizeof(oapi::FMATRIX4) == 64,
              "the float vectors and matrix");
static_assert(sizeof(oapi::Sketchpad) == 2 * P, "Sketchpad: vtable, surface");
static_assert(sizeof(oapi::Pen) == P && sizeof(oapi::Brush) == P && sizeof(oapi::Font) == P, "tools: a vtable");

// The host's instrument is the friend that may see MFD's private member.
class Instrument_User {
public:
    // The assertion sits in the class body because offsetof obeys access control, and only here is
    // the private member visible. The offset is the vtable, 16 bytes of ints and pV: 8 + 16 + 8 =
    // 32, or 4 + 16 + 4 = 24.
    static_assert(offsetof(MFD, instr) == (P == 8 ? 32 : 24), "instr");
};

namespace {

// (Checked in member functions, where the protected members are in reach and
// the classes complete.)
struct MfdLayout : MFD2 {
    // Nothing has to call this: the compiler evaluates the assertions when it compiles the body.
    // On x64 the expected offsets are 8, 12, 16, 20 and 24, on x86 4, 8, 12, 16 and 20.
    static void Check() {
        static_assert(offsetof(MfdLayout, W) == P && offsetof(MfdLayout, H) == P + 4 &&
                          offsetof(MfdLayout, cw) == P + 8 && offsetof(MfdLayout, ch) == P + 12 &&
                          offsetof(MfdLayout, pV) == P + 16,
                      "MFD: W, H, cw, ch, pV after the vtable");
    }
};

struct ModuleLayout : oapi::Module {
    static void Check() {
        // hModule starts two pointers in on both targets, so on x64 version occupies a full 8-byte
        // step, whatever its own width.
        static_assert(offsetof(ModuleLayout, version) == P && offsetof(ModuleLayout, hModule) == 2 * P,
                      "ModuleNV after the vtable");
    }
};

// Which override ran last: its slot number.
int g_slot = -1;

// Each override records the slot number the simulator gives that function. The numbers are written
// by hand and do not follow the header, so if a declaration there is moved, added or dropped, the
// slot called and the number recorded part ways. Arguments are ignored, which is why the calls
// below can pass nulls and zeros.
struct SketchpadProbe : oapi::Sketchpad {
    SketchpadProbe() : oapi::Sketchpad(nullptr) {}
    // The comma operator does the assignment first and then yields the dummy result, so recording
    // and returning fit in one statement.
    oapi::Font* SetFont(oapi::Font*) override { return g_slot = 1, nullptr; }
    oapi::Pen* SetPen(oapi::Pen*) override { return g_slot = 2, nullptr; }
    oapi::Brush* SetBrush(oapi::Brush*) override { return g_slot = 3, nullptr; }
    void SetTextAlign(TAlign_horizontal, TAlign_vertical) override { g_slot = 4; }
    DWORD SetTextColor(DWORD) override { return g_slot = 5, 0; }
    DWORD SetBackgroundColor(DWORD) override { return g_slot = 6, 0; }
    void SetBackgroundMode(BkgMode) override { g_slot = 7; }
    DWORD GetCharSize() override { return g_slot = 8, 0; }
    DWORD GetTextWidth(const char*, int) override { return g_slot = 9, 0; }
    void SetOrigin(int, int) override { g_slot = 10; }
    void GetOrigin(int*, int*) const override { g_slot = 11; }
    bool Text(int, int, const char*, int) override { return g_slot = 12, true; }
    bool TextBox(int, int, int, int, const char*, int) override { return g_slot = 13, true; }
    void Pixel(int, int, DWORD) override { g_slot = 14; }
    void MoveTo(int, int) override { g_slot = 15; }
    void LineTo(int, int) override { g_slot = 16; }
    void Line(int, int, int, int) override { g_slot = 17; }
    void Rectangle(int, int, int, int) override { g_slot = 18; }
    void Ellipse(int, int, int, int) override { g_slot = 19; }
    void Polygon(const oapi::IVECTOR2*, int) override { g_slot = 20; }
    void Polyline(const oapi::IVECTOR2*, int) override { g_slot = 21; }
    void PolyPolygon(const oapi::IVECTOR2*, const int*, const int) override { g_slot = 22; }
    void PolyPolyline(const oapi::IVECTOR2*, const int*, const int) override { g_slot = 23; }
    HDC GetDC() override { return g_slot = 24, nullptr; }
    void GetRenderSurfaceSize(LPSIZE) override { g_slot = 25; }
    void QuickPen(DWORD, float, DWORD) override { g_slot = 26; }
    void QuickBrush(DWORD) override { g_slot = 27; }
    // The slots from 28 to 37 have no override here, but they still count: if one of them were
    // missing from the header, TextW would sit at 37 and the call to slot 38 would not record 38.
    bool TextW(int, int, const LPWSTR, int) override { return g_slot = 38, true; }
    int GetVersion() override { return g_slot = 60, 0; }
    void Clear(DWORD, bool, bool) override { g_slot = 66; }
    // This is the highest slot recorded for the Sketchpad; the SketchpadTail check further down
    // confirms that the table ends after it.
    void SetWorldBillboard(const oapi::FVECTOR3&, float, bool, const oapi::FVECTOR3*) override { g_slot = 68; }
};

// The two Update overloads must stay in different slots, 1 for the HDC form and 11 for the
// Sketchpad form. This ABI places overloads declared in one class next to each other, so declaring
// both in the same class would move the entries between them.
struct MfdProbe : MFD2 {
    MfdProbe() : MFD2(10, 10, nullptr) {}
    void Update(HDC) override { g_slot = 1; }
    bool ConsumeKeyBuffered(DWORD) override { return g_slot = 2, true; }
    bool ConsumeKeyImmediate(char*) override { return g_slot = 3, true; }
    bool ConsumeButton(int, int) override { return g_slot = 4, true; }
    char* ButtonLabel(int) override { return g_slot = 5, nullptr; }
    int ButtonMenu(const MFDBUTTONMENU**) const override { return g_slot = 6, 0; }
    void WriteStatus(FILEHANDLE) const override { g_slot = 7; }
    void ReadStatus(FILEHANDLE) override { g_slot = 8; }
    void StoreStatus() const override { g_slot = 9; }
    void RecallStatus() override { g_slot = 10; }
    bool Update(oapi::Sketchpad*) override { return g_slot = 11, true; }
};

struct ModuleProbe : oapi::Module {
    ModuleProbe() : oapi::Module(nullptr) {}
    void clbkSimulationStart(RenderMode) override { g_slot = 1; }
    void clbkSimulationEnd() override { g_slot = 2; }
    // clbkPreStep, clbkPostStep and clbkTimeJump share one signature, so swapping them in the
    // header would still compile and call without trouble; only the recorded number tells them
    // apart.
    void clbkPreStep(double, double, double) override { g_slot = 3; }
    void clbkPostStep(double, double, double) override { g_slot = 4; }
    void clbkTimeJump(double, double, double) override { g_slot = 5; }
    void clbkFocusChanged(OBJHANDLE, OBJHANDLE) override { g_slot = 6; }
    void clbkTimeAccChanged(double, double) override { g_slot = 7; }
    void clbkNewVessel(OBJHANDLE) override { g_slot = 8; }
    void clbkDeleteVessel(OBJHANDLE) override { g_slot = 9; }
    void clbkVesselJump(OBJHANDLE) override { g_slot = 10; }
    void clbkPause(bool) override { g_slot = 11; }
    bool clbkProcessMouse(UINT, DWORD, DWORD, DWORD) override { return g_slot = 12, true; }
    bool clbkProcessKeyboardImmediate(char[256], bool) override { return g_slot = 13, true; }
    bool clbkProcessKeyboardBuffered(DWORD, char[256], bool) override { return g_slot = 14, true; }
};

// A vessel module's class: VESSEL2's table comes first in it (VESSEL has none),
// VESSEL3's callbacks after VESSEL2's 28, none of them a destructor.
struct VesselProbe : VESSEL3 {
    // The null handle is enough because the probe exists for its vtable alone. A selection of
    // VESSEL2's slots is overridden, ending with its last, 27; a missing or extra entry earlier in
    // the table shifts the later ones and shows up there.
    VesselProbe() : VESSEL3(nullptr) {}
    void clbkSetClassCaps(FILEHANDLE) override { g_slot = 0; }
    void clbkPostCreation() override { g_slot = 4; }
    void clbkPreStep(double, double, double) override { g_slot = 6; }
    void clbkPostStep(double, double, double) override { g_slot = 7; }
    void clbkDrawHUD(int, const HUDPAINTSPEC*, HDC) override { g_slot = 11; }
    int clbkConsumeBufferedKey(DWORD, bool, char*) override { return g_slot = 20, 0; }
    bool clbkVCRedrawEvent(int, int, SURFHANDLE) override { return g_slot = 27, false; }
    bool clbkPanelMouseEvent(int, int, int, int, void*) override { return g_slot = 28, false; }
    bool clbkPanelRedrawEvent(int, int, SURFHANDLE, void*) override { return g_slot = 29, false; }
    int clbkGeneric(int, int, void*) override { return g_slot = 30, 0; }
    bool clbkLoadPanel2D(int, PANELHANDLE, DWORD, DWORD) override { return g_slot = 31, false; }
    // This overload returns bool and takes a Sketchpad, while the HDC form above returns void;
    // they are separate entries, 32 and 11, and both are called.
    bool clbkDrawHUD(int, const HUDPAINTSPEC*, oapi::Sketchpad*) override { return g_slot = 32, false; }
    void clbkRenderHUD(int, const HUDPAINTSPEC*, SURFHANDLE) override { g_slot = 33; }
    void clbkGetRadiationForce(const VECTOR3&, VECTOR3&, VECTOR3&) override { g_slot = 34; }
};

// VESSEL4's callback after VESSEL3's, at 35, and nothing after it.
struct Vessel4Probe : VESSEL4 {
    Vessel4Probe() : VESSEL4(nullptr) {}
    // Repeated from VesselProbe to show that deriving through VESSEL4 leaves VESSEL3's last entry
    // at 34.
    void clbkGetRadiationForce(const VECTOR3&, VECTOR3&, VECTOR3&) override { g_slot = 34; }
    int clbkNavProcess(int) override { return g_slot = 35, 0; }
};

#ifdef _WIN64
#  define SLOT_CALL
#else
// On x86 a member function takes its object in ECX and pops its own stack arguments. __thiscall on
// a plain function pointer gives the first parameter, the void*, that same treatment. On x64 there
// is a single convention for both, so the macro is empty there.
#  define SLOT_CALL __thiscall
#endif

// Calls slot `slot` of the object's vtable as the host's declaration types it,
// and answers the number of the override that ran.
template <typename Fn, typename... Args>
int CallSlot(void* object, int slot, Args... args) {
    // Cleared first so that a slot whose function records nothing reports -1 and not the number
    // left by the previous call.
    g_slot = -1;
    // The vtable pointer is the first word of the object, so the address passed in must be that of
    // an object whose primary vtable lies at offset 0, as it does in the probes.
    void* const* vtable = *static_cast<void* const* const*>(object);
    // An ordinary virtual call would let the compiler find the slot from the header and so agree
    // with any order; indexing by number is what makes this a test. Fn must match the function's
    // real signature, since on x86 the callee pops the arguments and a mismatch would unbalance
    // the stack.
    reinterpret_cast<Fn>(vtable[slot])(object, args...);
    return g_slot;
}

// These four variables carry one run's result from Expect to VarxProbeSdkVtables, which resets
// them on entry. They are plain globals, so two runs must not overlap.
int g_failures = 0;
// The buffer belongs to the caller and is only borrowed for the length of the run.
char* g_report = nullptr;
int g_reportSize = 0;
// Characters written so far without the terminator; it stays at or below g_reportSize - 1 when the
// size is positive.
int g_reportUsed = 0;

// The call to CallSlot is an argument here, so the slot has already run by the time this compares.
// A match leaves no trace; a mismatch on SetPen that reached no override would add
// "Sketchpad::SetPen slot 2 ran -1; ".
void Expect(const char* what, int slot, int ran) {
    if (ran == slot) return;
    // Counted before any text is written, so the total stays right even when the report is full.
    ++g_failures;
    // "<what> slot N ran M; "
    const char* parts[] = {what, " slot ", nullptr, " ran ", nullptr, "; "};
    // Twelve characters hold the longest int: a sign, ten digits and the terminator.
    char numbers[2][12];
    const int values[2] = {slot, ran};
    for (int k = 0; k < 2; ++k) {
        // The digits are taken from the magnitude and the sign is added later. The numbers passed
        // in lie between -1 and 69, so the negation cannot overflow.
        int v = values[k] < 0 ? -values[k] : values[k], n = 0;
        char digits[11];
        // Digits come out lowest first, so 38 is stored as '8', '3' and the loop further down
        // copies them backwards. Testing after the body makes 0 yield one digit instead of an
        // empty string.
        do digits[n++] = static_cast<char>('0' + v % 10); while ((v /= 10) != 0 && n < 10);
        int at = 0;
        if (values[k] < 0) numbers[k][at++] = '-';
        while (n > 0) numbers[k][at++] = digits[--n];
        numbers[k][at] = '\0';
    }
    // The two null placeholders must be filled before the copying loop, which dereferences every
    // entry of parts.
    parts[2] = numbers[0];
    parts[4] = numbers[1];
    for (const char* p : parts)
        for (; *p != '\0' && g_reportUsed < g_reportSize - 1; ++p) g_report[g_reportUsed++] = *p;
    // Terminated after every entry, so the text is a valid string at any point, even when cut
    // short. The copy stops one character before the end to leave room for this; with a size of 0
    // nothing is written at all.
    if (g_reportSize > 0) g_report[g_reportUsed] = '\0';
}

}  // namespace

// Calls every slot of the classes the host and the plug-ins call each other
// through; answers the number of slots where another function ran, and describes
// them in report.
extern "C" int VarxProbeSdkVtables(char* report, int size) {
    // Reset on every call, so a second run does not inherit the counts or the write position of
    // the first.
    g_failures = 0;
    g_report = report;
    g_reportSize = size;
    g_reportUsed = 0;
    // When every slot matches, the caller gets an empty string and not an uninitialised buffer.
    if (size > 0) report[0] = '\0';

    SketchpadProbe skp;
    using oapi::Sketchpad;
    // Only the function type is given explicitly; the argument types are deduced and then
    // converted to its parameters. The number appears twice, once as the expected answer and once
    // as the index to call, and the two must be kept equal.
    Expect("Sketchpad::SetFont", 1, CallSlot<oapi::Font*(SLOT_CALL*)(void*, oapi::Font*)>(&skp, 1, nullptr));
    Expect("Sketchpad::SetPen", 2, CallSlot<oapi::Pen*(SLOT_CALL*)(void*, oapi::Pen*)>(&skp, 2, nullptr));
    Expect("Sketchpad::SetBrush", 3, CallSlot<oapi::Brush*(SLOT_CALL*)(void*, oapi::Brush*)>(&skp, 3, nullptr));
    Expect("Sketchpad::SetTextAlign", 4,
           CallSlot<void(SLOT_CALL*)(void*, Sketchpad::TAlign_horizontal, Sketchpad::TAlign_vertical)>(
               &skp, 4, Sketchpad::LEFT, Sketchpad::TOP));
    Expect("Sketchpad::SetTextColor", 5, CallSlot<DWORD(SLOT_CALL*)(void*, DWORD)>(&skp, 5, DWORD{0}));
    Expect("Sketchpad::SetBackgroundColor", 6, CallSlot<DWORD(SLOT_CALL*)(void*, DWORD)>(&skp, 6, DWORD{0}));
    Expect("Sketchpad::SetBackgroundMode", 7,
           CallSlot<void(SLOT_CALL*)(void*, Sketchpad::BkgMode)>(&skp, 7, Sketchpad::BK_OPAQUE));
    Expect("Sketchpad::GetCharSize", 8, CallSlot<DWORD(SLOT_CALL*)(void*)>(&skp, 8));
    Expect("Sketchpad::GetTextWidth", 9,
           CallSlot<DWORD(SLOT_CALL*)(void*, const char*, int)>(&skp, 9, static_cast<const char*>("x"), 1));
    Expect("Sketchpad::SetOrigin", 10, CallSlot<void(SLOT_CALL*)(void*, int, int)>(&skp, 10, 0, 0));
    Expect("Sketchpad::GetOrigin", 11,
           CallSlot<void(SLOT_CALL*)(void*, int*, int*)>(&skp, 11, static_cast<int*>(nullptr), static_cast<int*>(nullptr)));
    Expect("Sketchpad::Text", 12,
           CallSlot<bool(SLOT_CALL*)(void*, int, int, const char*, int)>(&skp, 12, 0, 0, static_cast<const char*>("x"), 1));
    // The drawing slots the host's recording Sketchpad answers, and the last ones.
    Expect("Sketchpad::TextBox", 13,
           CallSlot<bool(SLOT_CALL*)(void*, int, int, int, int, const char*, int)>(&skp, 13, 0, 0, 1, 1,
                                                                                   static_cast<const char*>("x"), 1));
    Expect("Sketchpad::Pixel", 14, CallSlot<void(SLOT_CALL*)(void*, int, int, DWORD)>(&skp, 14, 0, 0, DWORD{0}));
    Expect("Sketchpad::MoveTo", 15, CallSlot<void(SLOT_CALL*)(void*, int, int)>(&skp, 15, 0, 0));
    Expect("Sketchpad::LineTo", 16, CallSlot<void(SLOT_CALL*)(void*, int, int)>(&skp, 16, 0, 0));
    Expect("Sketchpad::Line", 17, CallSlot<void(SLOT_CALL*)(void*, int, int, int, int)>(&skp, 17, 0, 0, 1, 1));
    Expect("Sketchpad::Rectangle", 18, CallSlot<void(SLOT_CALL*)(void*, int, int, int, int)>(&skp, 18, 0, 0, 1, 1));
    Expect("Sketchpad::Ellipse", 19, CallSlot<void(SLOT_CALL*)(void*, int, int, int, int)>(&skp, 19, 0, 0, 1, 1));
    // Dummy data consistent with the calls below: two points, and one polygon whose count is 2.
    const oapi::IVECTOR2 points[2] = {};
    const int counts[1] = {2};
    Expect("Sketchpad::Polygon", 20,
           CallSlot<void(SLOT_CALL*)(void*, const oapi::IVECTOR2*, int)>(&skp, 20, static_cast<const oapi::IVECTOR2*>(points), 2));
    Expect("Sketchpad::Polyline", 21,
           CallSlot<void(SLOT_CALL*)(void*, const oapi::IVECTOR2*, int)>(&skp, 21, static_cast<const oapi::IVECTOR2*>(points), 2));
    Expect("Sketchpad::PolyPolygon", 22,
           CallSlot<void(SLOT_CALL*)(void*, const oapi::IVECTOR2*, const int*, int)>(
               &skp, 22, static_cast<const oapi::IVECTOR2*>(points), static_cast<const int*>(counts), 1));
    Expect("Sketchpad::PolyPolyline", 23,
           CallSlot<void(SLOT_CALL*)(void*, const oapi::IVECTOR2*, const int*, int)>(
               &skp, 23, static_cast<const oapi::IVECTOR2*>(points), static_cast<const int*>(counts), 1));
    Expect("Sketchpad::GetDC", 24, CallSlot<HDC(SLOT_CALL*)(void*)>(&skp, 24));
    // The null is typed because a literal 0 would be deduced as an int, which does not convert to
    // a pointer inside CallSlot.
    Expect("Sketchpad::GetRenderSurfaceSize", 25, CallSlot<void(SLOT_CALL*)(void*, LPSIZE)>(&skp, 25, LPSIZE{}));
    Expect("Sketchpad::QuickPen", 26, CallSlot<void(SLOT_CALL*)(void*, DWORD, float, DWORD)>(&skp, 26, DWORD{0}, 1.0f, DWORD{1}));
    Expect("Sketchpad::QuickBrush", 27, CallSlot<void(SLOT_CALL*)(void*, DWORD)>(&skp, 27, DWORD{0}));
    Expect("Sketchpad::TextW", 38, CallSlot<bool(SLOT_CALL*)(void*, int, int, LPWSTR, int)>(&skp, 38, 0, 0, LPWSTR{}, 0));
    Expect("Sketchpad::GetVersion", 60, CallSlot<int(SLOT_CALL*)(void*)>(&skp, 60));
    Expect("Sketchpad::Clear", 66, CallSlot<void(SLOT_CALL*)(void*, DWORD, bool, bool)>(&skp, 66, DWORD{0}, true, true));
    const oapi::FVECTOR3 where = {};
    // The override takes its first argument by reference; in this ABI a reference is passed as an
    // address, so the function type names a pointer and &where is handed over.
    Expect("Sketchpad::SetWorldBillboard", 68,
           CallSlot<void(SLOT_CALL*)(void*, const oapi::FVECTOR3*, float, bool, const oapi::FVECTOR3*)>(
               &skp, 68, &where, 1.0f, true, static_cast<const oapi::FVECTOR3*>(nullptr)));

    MfdProbe mfd;
    Expect("MFD::Update(HDC)", 1, CallSlot<void(SLOT_CALL*)(void*, HDC)>(&mfd, 1, HDC{}));
    Expect("MFD::ConsumeKeyBuffered", 2, CallSlot<bool(SLOT_CALL*)(void*, DWORD)>(&mfd, 2, DWORD{0}));
    Expect("MFD::ConsumeKeyImmediate", 3, CallSlot<bool(SLOT_CALL*)(void*, char*)>(&mfd, 3, static_cast<char*>(nullptr)));
    Expect("MFD::ConsumeButton", 4, CallSlot<bool(SLOT_CALL*)(void*, int, int)>(&mfd, 4, 0, 0));
    Expect("MFD::ButtonLabel", 5, CallSlot<char*(SLOT_CALL*)(void*, int)>(&mfd, 5, 0));
    Expect("MFD::ButtonMenu", 6,
           CallSlot<int(SLOT_CALL*)(void*, const MFDBUTTONMENU**)>(&mfd, 6, static_cast<const MFDBUTTONMENU**>(nullptr)));
    Expect("MFD::WriteStatus", 7, CallSlot<void(SLOT_CALL*)(void*, FILEHANDLE)>(&mfd, 7, FILEHANDLE{}));
    Expect("MFD::ReadStatus", 8, CallSlot<void(SLOT_CALL*)(void*, FILEHANDLE)>(&mfd, 8, FILEHANDLE{}));
    Expect("MFD::StoreStatus", 9, CallSlot<void(SLOT_CALL*)(void*)>(&mfd, 9));
    Expect("MFD::RecallStatus", 10, CallSlot<void(SLOT_CALL*)(void*)>(&mfd, 10));
    // The Sketchpad probe is reused as the argument, so skp has to be constructed before this
    // block.
    Expect("MFD2::Update(Sketchpad*)", 11,
           CallSlot<bool(SLOT_CALL*)(void*, oapi::Sketchpad*)>(&mfd, 11, static_cast<oapi::Sketchpad*>(&skp)));

    ModuleProbe module;
    using Mode = oapi::Module::RenderMode;
    Expect("Module::clbkSimulationStart", 1, CallSlot<void(SLOT_CALL*)(void*, Mode)>(&module, 1, oapi::Module::RENDER_NONE));
    Expect("Module::clbkSimulationEnd", 2, CallSlot<void(SLOT_CALL*)(void*)>(&module, 2));
    Expect("Module::clbkPreStep", 3, CallSlot<void(SLOT_CALL*)(void*, double, double, double)>(&module, 3, 0.0, 0.0, 0.0));
    Expect("Module::clbkPostStep", 4, CallSlot<void(SLOT_CALL*)(void*, double, double, double)>(&module, 4, 0.0, 0.0, 0.0));
    Expect("Module::clbkTimeJump", 5, CallSlot<void(SLOT_CALL*)(void*, double, double, double)>(&module, 5, 0.0, 0.0, 0.0));
    Expect("Module::clbkFocusChanged", 6,
           CallSlot<void(SLOT_CALL*)(void*, OBJHANDLE, OBJHANDLE)>(&module, 6, OBJHANDLE{}, OBJHANDLE{}));
    Expect("Module::clbkTimeAccChanged", 7, CallSlot<void(SLOT_CALL*)(void*, double, double)>(&module, 7, 1.0, 1.0));
    Expect("Module::clbkNewVessel", 8, CallSlot<void(SLOT_CALL*)(void*, OBJHANDLE)>(&module, 8, OBJHANDLE{}));
    Expect("Module::clbkDeleteVessel", 9, CallSlot<void(SLOT_CALL*)(void*, OBJHANDLE)>(&module, 9, OBJHANDLE{}));
    Expect("Module::clbkVesselJump", 10, CallSlot<void(SLOT_CALL*)(void*, OBJHANDLE)>(&module, 10, OBJHANDLE{}));
    Expect("Module::clbkPause", 11, CallSlot<void(SLOT_CALL*)(void*, bool)>(&module, 11, false));
    Expect("Module::clbkProcessMouse", 12,
           CallSlot<bool(SLOT_CALL*)(void*, UINT, DWORD, DWORD, DWORD)>(&module, 12, 0u, DWORD{0}, DWORD{0}, DWORD{0}));
    // An array parameter declared as char[256] is really a pointer, so the two keyboard calls use
    // char* in their function types and pass this buffer.
    char kstate[256] = {};
    Expect("Module::clbkProcessKeyboardImmediate", 13,
           CallSlot<bool(SLOT_CALL*)(void*, char*, bool)>(&module, 13, static_cast<char*>(kstate), false));
    Expect("Module::clbkProcessKeyboardBuffered", 14,
           CallSlot<bool(SLOT_CALL*)(void*, DWORD, char*, bool)>(&module, 14, DWORD{0}, static_cast<char*>(kstate), false));

    VesselProbe vessel;
    // One vector serves all three reference parameters of clbkGetRadiationForce, which does no
    // harm since the override touches none of them.
    VECTOR3 v{};
    // One untyped null stands in for file, surface and panel handles alike.
    void* const noHandle = nullptr;
    Expect("VESSEL2::clbkSetClassCaps", 0, CallSlot<void(SLOT_CALL*)(void*, FILEHANDLE)>(&vessel, 0, noHandle));
    Expect("VESSEL2::clbkPostCreation", 4, CallSlot<void(SLOT_CALL*)(void*)>(&vessel, 4));
    Expect("VESSEL2::clbkPreStep", 6, CallSlot<void(SLOT_CALL*)(void*, double, double, double)>(&vessel, 6, 0.0, 0.0, 0.0));
    Expect("VESSEL2::clbkPostStep", 7, CallSlot<void(SLOT_CALL*)(void*, double, double, double)>(&vessel, 7, 0.0, 0.0, 0.0));
    Expect("VESSEL2::clbkDrawHUD", 11,
           CallSlot<void(SLOT_CALL*)(void*, int, const HUDPAINTSPEC*, HDC)>(&vessel, 11, 0, nullptr, HDC{}));
    Expect("VESSEL2::clbkConsumeBufferedKey", 20,
           CallSlot<int(SLOT_CALL*)(void*, DWORD, bool, char*)>(&vessel, 20, DWORD{0}, false, static_cast<char*>(nullptr)));
    Expect("VESSEL2::clbkVCRedrawEvent", 27, CallSlot<bool(SLOT_CALL*)(void*, int, int, SURFHANDLE)>(&vessel, 27, 0, 0, noHandle));
    // Slot 28 directly follows VESSEL2's last, 27, so this call and the one before it fix the
    // boundary between the two classes.
    Expect("VESSEL3::clbkPanelMouseEvent", 28,
           CallSlot<bool(SLOT_CALL*)(void*, int, int, int, int, void*)>(&vessel, 28, 0, 0, 0, 0, noHandle));
    Expect("VESSEL3::clbkPanelRedrawEvent", 29,
           CallSlot<bool(SLOT_CALL*)(void*, int, int, SURFHANDLE, void*)>(&vessel, 29, 0, 0, noHandle, noHandle));
    Expect("VESSEL3::clbkGeneric", 30, CallSlot<int(SLOT_CALL*)(void*, int, int, void*)>(&vessel, 30, 0, 0, noHandle));
    Expect("VESSEL3::clbkLoadPanel2D", 31,
           CallSlot<bool(SLOT_CALL*)(void*, int, PANELHANDLE, DWORD, DWORD)>(&vessel, 31, 0, noHandle, DWORD{0}, DWORD{0}));
    Expect("VESSEL3::clbkDrawHUD", 32,
           CallSlot<bool(SLOT_CALL*)(void*, int, const HUDPAINTSPEC*, oapi::Sketchpad*)>(
               &vessel, 32, 0, static_cast<const HUDPAINTSPEC*>(nullptr), static_cast<oapi::Sketchpad*>(nullptr)));
    Expect("VESSEL3::clbkRenderHUD", 33,
           CallSlot<void(SLOT_CALL*)(void*, int, const HUDPAINTSPEC*, SURFHANDLE)>(
               &vessel, 33, 0, static_cast<const HUDPAINTSPEC*>(nullptr), noHandle));
    Expect("VESSEL3::clbkGetRadiationForce", 34,
           CallSlot<void(SLOT_CALL*)(void*, const VECTOR3*, VECTOR3*, VECTOR3*)>(&vessel, 34, &v, &v, &v));

    Vessel4Probe vessel4;
    // The same slot as for VesselProbe, this time through an object that also has VESSEL4's table
    // entries.
    Expect("VESSEL4 derived, VESSEL3::clbkGetRadiationForce", 34,
           CallSlot<void(SLOT_CALL*)(void*, const VECTOR3*, VECTOR3*, VECTOR3*)>(&vessel4, 34, &v, &v, &v));
    Expect("VESSEL4::clbkNavProcess", 35, CallSlot<int(SLOT_CALL*)(void*, int)>(&vessel4, 35, 0));
    // A virtual function that overrides nothing is appended to the end of the table, so Next lands
    // at 36 only if the bases fill exactly slots 0 to 35. One more virtual in VESSEL4, a
    // destructor included, would push it to 37.
    struct Vessel4Tail : Vessel4Probe {
        virtual void Next() { g_slot = 36; }
    } vessel4Tail;
    Expect("VESSEL4 derived, first new virtual", 36, CallSlot<void(SLOT_CALL*)(void*)>(&vessel4Tail, 36));

    // Slot 0 is the one destructor (the scalar deleting one): a derived class's
    // first new virtual follows the last of its bases at once.
    struct Tail : MfdProbe {
        // The destructor at 0 and the functions at 1 to 11 make 12 entries, which puts Next at 12.
        // The ABI MinGW uses has two destructor entries and would put it at 13, with every
        // function before it moved up by one.
        virtual void Next() { g_slot = 12; }
    } tail;
    Expect("MFD2 derived, first new virtual", 12, CallSlot<void(SLOT_CALL*)(void*)>(&tail, 12));
    // ... so the Sketchpad has exactly its 69 slots.
    struct SketchpadTail : SketchpadProbe {
        virtual void Next() { g_slot = 69; }
    } skpTail;
    // Slots 0 to 68 are taken, so the first free one is 69; this also catches functions added
    // after SetWorldBillboard, which the calls above would miss.
    Expect("Sketchpad derived, first new virtual", 69, CallSlot<void(SLOT_CALL*)(void*)>(&skpTail, 69));
    // Zero means every slot called ran the expected function; the test expects 0 and prints the
    // report otherwise.
    return g_failures;
}
