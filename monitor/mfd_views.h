// The MFD's views, one row each: what MOD steps through, and all that the page
// drawing, PRV and NXT need to know of a view. A new view is one more row (and,
// when it shows lines the listing does not make yet, a sequence of MonitorData
// with its function); MOD reaches it, the drawing and the paging follow it.
//
// Invariants: the row's index is the view's number, MfdState::mode (0 the
// first, the one an MFD opens with); every row has a first line (lines[0]),
// and its sequences, whose lengths MonitorData keeps equal, come first to last
// with no gap; a view pages by its own entriesPerPage over its first line's
// sequence, from its scroll position, which views of one listing share.
#ifndef VARNEX_MFD_MFD_VIEWS_H
#define VARNEX_MFD_MFD_VIEWS_H

#include "monitor_data.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct MfdView {
    using Lines = const std::vector<std::string>& (MonitorData::*)() const;
    using Scroll = int& (MonitorData::*)();
    static constexpr std::size_t kMostLines = 3;   // an entry's lines: white, pale cyan, pink

    const char* caption;                  // row 3, in the large font
    int entriesPerPage;                   // MfdState::entriesPerPage while the view shows
    std::array<Lines, kMostLines> lines;  // an entry's lines, first to last; null past the last
    Scroll scroll;                        // the first entry shown
};

inline constexpr MfdView kMfdViews[] = {
    {"Variables:", 10, {&MonitorData::VarHeaders, &MonitorData::VarKeys, nullptr}, &MonitorData::VarScroll},
    {"Activity:", 10, {&MonitorData::ActLines, &MonitorData::ActKeys, nullptr}, &MonitorData::ActScroll},
    {"Data:", 6, {&MonitorData::VarHeaders, &MonitorData::VarKeys, &MonitorData::VarValues}, &MonitorData::VarScroll},
};
inline constexpr int kMfdViewCount = static_cast<int>(sizeof kMfdViews / sizeof kMfdViews[0]);

#endif
