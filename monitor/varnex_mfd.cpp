#include "varnex_mfd.h"
#include "mfd_state.h"
#include "module.h"
#include "monitor_data.h"

#include <cstdio>
#include <cstring>

namespace {

char kFixedFace[] = "Fixed";
char kTitle[] = "VarxMFD v2.1";

constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kPaleCyan = 0xE2DB78;
constexpr DWORD kPink = 0xCE1DFF;

// A formatted line, cut to the 127 characters of the drawing buffer.
constexpr std::size_t kLineBuffer = 128;

// One page step of PRV (back) and NXT (forward), in steps of `n` entries; every
// intermediate value is the position's own. Ends below count, and never below 0.
void StepPage(int* position, int count, int n, bool forward) {
    if (forward) *position += n;
    else if (*position > 0) *position -= n;
    while (*position >= count) *position -= n;
    if (*position < 0) *position = 0;
}

}  // namespace

VarnexMFD::VarnexMFD(DWORD w, DWORD h, VESSEL* vessel, UINT position) : MFD2(w, h, vessel) {
    if (g_monitorData == nullptr) g_monitorData = new MonitorData;
    data_ = g_monitorData;
    state_ = data_->FindState(vessel, position);
    if (state_ == nullptr) {
        state_ = std::make_shared<MfdState>();
        data_->AddState(vessel, position, state_);
    }
    largeFont_ = oapiCreateFont(static_cast<int>(h / 25), true, kFixedFace, FONT_NORMAL, 0);
    smallFont_ = oapiCreateFont(static_cast<int>(h / 35), true, kFixedFace, FONT_NORMAL, 0);
}

VarnexMFD::~VarnexMFD() {
    oapiReleaseFont(largeFont_);
    oapiReleaseFont(smallFont_);
}

bool VarnexMFD::ConsumeKeyBuffered(DWORD key) { return state_->buttons.ConsumeKeyBuffered(this, key); }
bool VarnexMFD::ConsumeButton(int bt, int event) { return state_->buttons.ConsumeButton(this, bt, event); }
char* VarnexMFD::ButtonLabel(int bt) { return state_->buttons.ButtonLabel(bt); }
int VarnexMFD::ButtonMenu(const MFDBUTTONMENU** menu) const { return state_->buttons.ButtonMenu(menu); }
void VarnexMFD::ReadStatus(FILEHANDLE) {}
void VarnexMFD::WriteStatus(FILEHANDLE) const {}

int* VarnexMFD::Scroll() { return state_->mode == kActivity ? &data_->actScroll : &data_->varScroll; }

int VarnexMFD::ListLength() const {
    const auto& list = state_->mode == kActivity ? data_->actLines : data_->varHeaders;
    return static_cast<int>(list.size());
}

void VarnexMFD::NextMode() {
    state_->mode = state_->mode + 1 == 3 ? kVariables : state_->mode + 1;
    state_->entriesPerPage = state_->mode == kData ? 6 : 10;
}

void VarnexMFD::PrevPage() { StepPage(Scroll(), ListLength(), state_->entriesPerPage, false); }
void VarnexMFD::NextPage() { StepPage(Scroll(), ListLength(), state_->entriesPerPage, true); }
void VarnexMFD::ResetLog() { data_->core.ResetLog(); }
void VarnexMFD::ToggleFont() { state_->smallFont = 1 - state_->smallFont; }

void VarnexMFD::PrintAt(unsigned column, unsigned row, const char* text) {
    char line[kLineBuffer];
    std::size_t len = strnlen(text, kLineBuffer - 1);
    std::memcpy(line, text, len);
    line[len] = '\0';
    unsigned x = cw / 2 + (W - cw / 2) * column / 6;
    unsigned y = ch / 4 + (H - ch / 4) * row / 25;
    skp_->Text(static_cast<int>(x), static_cast<int>(y), line, static_cast<int>(len));
}

bool VarnexMFD::Update(oapi::Sketchpad* skp) {
    skp_ = skp;
    skp->SetFont(largeFont_);
    Title(skp, kTitle);
    skp->SetTextAlign(oapi::Sketchpad::LEFT, oapi::Sketchpad::BOTTOM);
    if (data_->coreVersion.empty()) {
        PrintAt(0, 2, "Core not installed");
        skp_ = nullptr;
        return true;
    }
    static const char* const kCaptions[3] = {"Variables:", "Activity:", "Data:"};
    PrintAt(0, 2, data_->coreVersion.c_str());
    PrintAt(0, 3, kCaptions[state_->mode]);

    const bool activity = state_->mode == kActivity;
    const auto& firstLines = activity ? data_->actLines : data_->varHeaders;
    const auto& secondLines = activity ? data_->actKeys : data_->varKeys;
    if (state_->smallFont) skp->SetFont(smallFont_);

    const int first = *Scroll();
    const int count = static_cast<int>(firstLines.size());
    const int end = first + state_->entriesPerPage;
    unsigned row = 5;
    char line[kLineBuffer];
    for (int i = first; i < count && i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        skp->SetTextColor(kWhite);
        std::snprintf(line, sizeof line, "%2u. %s", static_cast<unsigned>(i + 1), firstLines[at].c_str());
        PrintAt(0, row++, line);
        skp->SetTextColor(kPaleCyan);
        std::snprintf(line, sizeof line, "    %s", secondLines[at].c_str());
        PrintAt(0, row++, line);
        if (state_->mode == kData) {
            skp->SetTextColor(kPink);
            std::snprintf(line, sizeof line, "    %s", data_->varValues[at].c_str());
            PrintAt(0, row++, line);
        }
    }
    skp->SetTextColor(kWhite);
    if (count > end) PrintAt(0, row, "...");
    skp_ = nullptr;
    return true;
}
