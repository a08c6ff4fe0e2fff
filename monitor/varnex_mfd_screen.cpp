// VarnexMFD_Screen (varnex_mfd_screen.h): drawing one page, the five actions, and
// the C-linkage answers the host's side of the MFD (varnex_mfd.cpp) hands each
// call to.
#include "varnex_mfd_screen.h"
#include "mfd_state.h"
#include "mfd_views.h"
#include "module.h"
#include "monitor_data.h"
#include "shielded.h"
#include "varx_version.h"

#include <cstdio>
#include <cstring>

namespace {

char kFixedFace[] = "Fixed";
char kTitle[] = VARX_MONITOR_TITLE;

constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kPaleCyan = 0xE2DB78;
constexpr DWORD kPink = 0xCE1DFF;
// The colour of an entry's lines, first to last, and what comes before each line's
// text: the entry's number on the first.
constexpr DWORD kLineColours[MfdView::kMostLines] = {kWhite, kPaleCyan, kPink};
constexpr char kNumberedLine[] = "%2u. %s";
constexpr char kIndentedLine[] = "    %s";

// A formatted line, cut to the 127 characters of the drawing buffer.
constexpr std::size_t kLineBuffer = 128;

enum class PageStep { kBack, kForward };

// Brings a position at or beyond the end of the list back, in steps of `n`
// entries, to the first one below count; never below 0. Every intermediate value
// is the position's own.
void BackIntoList(int* position, int count, int n) {
    while (*position >= count) *position -= n;
    if (*position < 0) *position = 0;
}

// One page step of PRV (back) and NXT (forward), in steps of `n` entries.
void StepPage(int* position, int count, int n, PageStep step) {
    if (step == PageStep::kForward) *position += n;
    else if (*position > 0) *position -= n;
    BackIntoList(position, count, n);
}

}  // namespace

VarnexMFD_Screen::VarnexMFD_Screen(DWORD w, DWORD h, VESSEL* vessel, UINT position) {
    if (g_monitorData == nullptr) g_monitorData = new MonitorData;
    data_ = g_monitorData;
    state_ = data_->FindState(vessel, position);
    if (state_ == nullptr) {
        state_ = std::make_shared<MfdState>();
        data_->AddState(vessel, position, state_);
    }
    largeFont_ = VmfdCreateFont(static_cast<int>(h / 25), true, kFixedFace);
    smallFont_ = VmfdCreateFont(static_cast<int>(h / 35), true, kFixedFace);
}

VarnexMFD_Screen::~VarnexMFD_Screen() {
    VmfdReleaseFont(largeFont_);
    VmfdReleaseFont(smallFont_);
}

bool VarnexMFD_Screen::ConsumeKeyBuffered(DWORD key) { return state_->buttons.ConsumeKeyBuffered(this, key); }
bool VarnexMFD_Screen::ConsumeButton(int bt, int event) { return state_->buttons.ConsumeButton(this, bt, event); }
char* VarnexMFD_Screen::ButtonLabel(int bt) { return state_->buttons.ButtonLabel(bt); }
int VarnexMFD_Screen::ButtonMenu(const MFDBUTTONMENU** menu) const { return state_->buttons.ButtonMenu(menu); }

const MfdView& VarnexMFD_Screen::View() const { return kMfdViews[state_->mode]; }
int VarnexMFD_Screen::ListLength() const { return static_cast<int>((data_->*View().lines[0])().size()); }
int* VarnexMFD_Screen::Scroll() { return &(data_->*View().scroll)(); }

void VarnexMFD_Screen::NextMode() {
    state_->mode = (state_->mode + 1) % kMfdViewCount;
    state_->entriesPerPage = View().entriesPerPage;
}

void VarnexMFD_Screen::PrevPage() { StepPage(Scroll(), ListLength(), state_->entriesPerPage, PageStep::kBack); }
void VarnexMFD_Screen::NextPage() { StepPage(Scroll(), ListLength(), state_->entriesPerPage, PageStep::kForward); }
void VarnexMFD_Screen::ResetLog() { data_->Core().ResetLog(); }
void VarnexMFD_Screen::ToggleFont() { state_->smallFont = 1 - state_->smallFont; }

void VarnexMFD_Screen::PrintAt(const VmfdSurface& surface, unsigned column, unsigned row, const char* text) {
    char line[kLineBuffer];
    std::size_t len = strnlen(text, kLineBuffer - 1);
    std::memcpy(line, text, len);
    line[len] = '\0';
    const unsigned cw = surface.charWidth, ch = surface.charHeight;
    unsigned x = cw / 2 + (surface.width - cw / 2) * column / 6;
    unsigned y = ch / 4 + (surface.height - ch / 4) * row / 25;
    VmfdText(&surface, static_cast<int>(x), static_cast<int>(y), line, static_cast<int>(len));
}

bool VarnexMFD_Screen::Update(const VmfdSurface& surface) {
    VmfdSetFont(&surface, largeFont_);
    VmfdTitle(&surface, kTitle);
    VmfdSetTextAlign(&surface, oapi::Sketchpad::LEFT, oapi::Sketchpad::BOTTOM);
    if (data_->CoreVersion().empty()) {
        PrintAt(surface, 0, 2, "Core not installed");
        return true;
    }
    const MfdView& view = View();
    PrintAt(surface, 0, 2, data_->CoreVersion().c_str());
    PrintAt(surface, 0, 3, view.caption);
    if (state_->smallFont) VmfdSetFont(&surface, smallFont_);

    // A list that shrank below the page (variables gone, the log reset) is paged
    // back to, as PRV and NXT would, so the page shows entries without a press.
    // An empty list shows nothing from any position, and keeps it for the list
    // that comes (the next simulation's, say).
    const int count = ListLength();
    if (count > 0) BackIntoList(Scroll(), count, state_->entriesPerPage);
    const int first = *Scroll();
    const int end = first + state_->entriesPerPage;
    unsigned row = 5;
    char line[kLineBuffer];
    for (int i = first; i < count && i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        for (std::size_t l = 0; l < MfdView::kMostLines && view.lines[l] != nullptr; ++l) {
            const std::string& text = (data_->*view.lines[l])()[at];
            VmfdSetTextColor(&surface, kLineColours[l]);
            if (l == 0) std::snprintf(line, sizeof line, kNumberedLine, static_cast<unsigned>(i + 1), text.c_str());
            else std::snprintf(line, sizeof line, kIndentedLine, text.c_str());
            PrintAt(surface, 0, row++, line);
        }
    }
    VmfdSetTextColor(&surface, kWhite);
    if (count > end) PrintAt(surface, 0, row, "...");
    return true;
}

// The host's side of the MFD (varnex_mfd.cpp) hands every call on to its screen.
// Nothing may be thrown into the host: a screen that cannot be made is none, and
// a call that fails answers "not done".
extern "C" {

VarnexMFD_Screen* VmfdOpenScreen(DWORD width, DWORD height, VESSEL* vessel, UINT position) {
    return Shielded(static_cast<VarnexMFD_Screen*>(nullptr),
                    [&] { return new VarnexMFD_Screen(width, height, vessel, position); });
}

void VmfdCloseScreen(VarnexMFD_Screen* screen) { delete screen; }

bool VmfdScreenKey(VarnexMFD_Screen* screen, DWORD key) {
    return Shielded(false, [&] { return screen->ConsumeKeyBuffered(key); });
}

bool VmfdScreenButton(VarnexMFD_Screen* screen, int button, int event) {
    return Shielded(false, [&] { return screen->ConsumeButton(button, event); });
}

char* VmfdScreenButtonLabel(VarnexMFD_Screen* screen, int button) { return screen->ButtonLabel(button); }

int VmfdScreenButtonMenu(const VarnexMFD_Screen* screen, const MFDBUTTONMENU** menu) {
    return screen->ButtonMenu(menu);
}

bool VmfdScreenDraw(VarnexMFD_Screen* screen, const VmfdSurface* surface) {
    return Shielded(false, [&] { return screen->Update(*surface); });
}

}  // extern "C"
