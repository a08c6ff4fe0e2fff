// What the host draws for an MFD on its device context, with the GDI itself:
// the redraw's starting state, the title, the MFD's default pens and fonts, and
// GraphMFD's graphs. The same code on both platforms: on Linux the kit's GDI
// records it, on Windows gdi32 draws it on the redraw's metafile.
//
// The default pens and fonts are the host's, made when first selected and kept
// for the run, as the simulator keeps its MFD tools: an MFD may hold on to one
// it selected, and no MFD deletes them. A graph's arrays are the host's too
// (the plots' values stay the MFD's): made by AddGraph and AddPlot, freed when
// the host has deleted the MFD (SimhostGraphsFree).
#include "gdi_device.h"
#include "abi/plugin_abi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace simhost {
namespace {

constexpr DWORD kTitleColour = 0xE0E0E0;   // as MFD2::Title's
constexpr DWORD kPens = 10;               // five colours, bright and dim
constexpr DWORD kFonts = 3;

HPEN DefaultPen(DWORD i) {
    static auto* pens = new std::map<DWORD, HPEN>;
    auto it = pens->find(i);
    if (it != pens->end()) return it->second;
    HPEN pen = CreatePen(PS_SOLID, 1, SimhostMfdDefaultColour(i % 5, i / 5));
    (*pens)[i] = pen;
    return pen;
}

HFONT DefaultFont(DWORD i, DWORD cellWidth, DWORD cellHeight) {
    static auto* fonts = new std::map<std::tuple<DWORD, DWORD, DWORD>, HFONT>;
    const auto key = std::make_tuple(i, cellWidth, cellHeight);
    auto it = fonts->find(key);
    if (it != fonts->end()) return it->second;
    const DWORD height = i == 0 ? cellHeight : cellHeight * 3 / 4;
    const DWORD width = i == 0 ? cellWidth : cellWidth * 3 / 4;
    HFONT font = CreateFontA(height > 0 ? static_cast<int>(height) : 1, width > 0 ? static_cast<int>(width) : 1,
                             i == 2 ? 900 : 0, i == 2 ? 900 : 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             SIMHOST_MFD_FONT_FACE);
    (*fonts)[key] = font;
    return font;
}

using Graph = GraphMFD::GRAPH;
using Plot = GraphMFD::GRAPH::PLOT;

Graph* GraphAt(Graph* graphs, int ngraph, int g) { return graphs != nullptr && g >= 0 && g < ngraph ? &graphs[g] : nullptr; }

// A plot's i-th value of the ring that starts at *ofs.
float ValueAt(const float* values, const Plot& p, int i) {
    const int start = p.ofs != nullptr ? *p.ofs : 0;
    int at = (start + i) % p.ndata;
    if (at < 0) at += p.ndata;
    return values[at];
}

float AbscissaAt(const Plot& p, int i) { return p.absc != nullptr ? ValueAt(p.absc, p, i) : static_cast<float>(i); }

// Ticks at a round step (1, 2 or 5 times a power of ten) of three to ten over
// the range, and four or five minor ticks between them; the scale is the power of
// ten of the step, by which labels are divided when it is large or small.
void AutoTicks(float lo, float hi, float* dtick, float* tickmin, float* tickscale, int* minor) {
    const double range = static_cast<double>(hi) - lo;
    if (!(range > 0) || !std::isfinite(range)) {
        *dtick = 1.0f;
        *tickmin = lo;
        *tickscale = 1.0f;
        *minor = 1;
        return;
    }
    const double power = std::pow(10.0, std::floor(std::log10(range)));
    double step = power;
    int sub = 5;
    if (range / step < 3) {
        step = power / 2;
        sub = 5;
    }
    if (range / step < 3) {
        step = power / 5;
        sub = 4;
    }
    *dtick = static_cast<float>(step);
    *tickmin = static_cast<float>(std::ceil(lo / step - 1e-6) * step);
    const double scale = std::pow(10.0, std::floor(std::log10(step)));
    *tickscale = static_cast<float>(scale >= 1e4 || scale <= 1e-4 ? scale : 1.0);
    *minor = sub;
}

void TextAt(HDC hdc, int x, int y, const char* text) { TextOutA(hdc, x, y, text, static_cast<int>(std::strlen(text))); }

// A tick's label: the value divided by the scale, in the fewest digits.
void Label(char* out, std::size_t size, float value, float scale) {
    double v = value / scale;
    if (std::fabs(v) < 1e-9) v = 0.0;
    std::snprintf(out, size, "%g", v);
}

}  // namespace
}  // namespace simhost

using namespace simhost;

extern "C" HDC SimhostGdiBegin(void* frame, DWORD cellWidth, DWORD cellHeight) {
    // As the simulator hands it: the MFD's default font, its green, no background.
    HDC hdc = OpenGdiDevice(frame);
    if (hdc == nullptr) return nullptr;
    SelectObject(hdc, DefaultFont(0, cellWidth, cellHeight));
    SetTextColor(hdc, SimhostMfdDefaultColour(0, 0));
    SetBkMode(hdc, TRANSPARENT);
    return hdc;
}

extern "C" void SimhostGdiEnd(HDC hdc) { CloseGdiDevice(hdc); }

extern "C" void SimhostGdiTitle(HDC hdc, DWORD cellWidth, const char* title) {
    // In the font and alignment the MFD set; the colour stays for later texts.
    if (hdc == nullptr || title == nullptr) return;
    SetTextColor(hdc, kTitleColour);
    TextAt(hdc, static_cast<int>(cellWidth / 2), 0, title);
}

extern "C" HPEN SimhostGdiSelectDefaultPen(HDC hdc, DWORD i) {
    if (hdc == nullptr || i >= kPens) return nullptr;
    return static_cast<HPEN>(SelectObject(hdc, DefaultPen(i)));
}

extern "C" HFONT SimhostGdiSelectDefaultFont(HDC hdc, DWORD i, DWORD cellWidth, DWORD cellHeight) {
    if (hdc == nullptr || i >= kFonts) return nullptr;
    return static_cast<HFONT>(SelectObject(hdc, DefaultFont(i, cellWidth, cellHeight)));
}

// ---- GraphMFD's graphs ---------------------------------------------------------------

extern "C" int SimhostGraphAdd(GraphMFD::GRAPH** graphs, int* ngraph) {
    auto* grown = static_cast<Graph*>(std::realloc(*graphs, sizeof(Graph) * static_cast<std::size_t>(*ngraph + 1)));
    if (grown == nullptr) return -1;
    Graph& g = grown[*ngraph];
    std::memset(&g, 0, sizeof g);
    g.absc_max = g.data_max = 1.0f;
    AutoTicks(0.0f, 1.0f, &g.absc_dtick, &g.absc_tickmin, &g.absc_tickscale, &g.absc_minortick);
    AutoTicks(0.0f, 1.0f, &g.data_dtick, &g.data_tickmin, &g.data_tickscale, &g.data_minortick);
    *graphs = grown;
    return (*ngraph)++;
}

extern "C" void SimhostGraphsFree(GraphMFD::GRAPH* graphs, int ngraph) {
    for (int i = 0; graphs != nullptr && i < ngraph; ++i) std::free(graphs[i].plot);
    std::free(graphs);
}

extern "C" void SimhostGraphAddPlot(GraphMFD::GRAPH* graphs, int ngraph, int g, float* absc, float* data, int ndata,
                                    int col, int* ofs) {
    Graph* graph = GraphAt(graphs, ngraph, g);
    if (graph == nullptr) return;
    auto* grown = static_cast<Plot*>(std::realloc(graph->plot, sizeof(Plot) * static_cast<std::size_t>(graph->nplot + 1)));
    if (grown == nullptr) return;
    grown[graph->nplot] = Plot{absc, data, ndata, col, ofs};
    graph->plot = grown;
    ++graph->nplot;
}

extern "C" void SimhostGraphSetAutoTicks(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis) {
    Graph* graph = GraphAt(graphs, ngraph, g);
    if (graph == nullptr) return;
    if (axis == 0)
        AutoTicks(graph->absc_min, graph->absc_max, &graph->absc_dtick, &graph->absc_tickmin, &graph->absc_tickscale,
                  &graph->absc_minortick);
    else
        AutoTicks(graph->data_min, graph->data_max, &graph->data_dtick, &graph->data_tickmin, &graph->data_tickscale,
                  &graph->data_minortick);
}

extern "C" void SimhostGraphSetRange(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, float rmin, float rmax) {
    Graph* graph = GraphAt(graphs, ngraph, g);
    if (graph == nullptr) return;
    (axis == 0 ? graph->absc_min : graph->data_min) = rmin;
    (axis == 0 ? graph->absc_max : graph->data_max) = rmax;
    SimhostGraphSetAutoTicks(graphs, ngraph, g, axis);
}

extern "C" void SimhostGraphFindRange(const float* d, int ndata, float* dmin, float* dmax) {
    float lo = 0.0f, hi = 0.0f;
    bool any = false;
    for (int i = 0; d != nullptr && i < ndata; ++i) {
        if (!std::isfinite(d[i])) continue;
        lo = any ? std::min(lo, d[i]) : d[i];
        hi = any ? std::max(hi, d[i]) : d[i];
        any = true;
    }
    *dmin = lo;
    *dmax = hi;
}

extern "C" void SimhostGraphSetAutoRange(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, int p) {
    // Over every plot, or plot p alone; a range of one value is widened to one
    // either side (by a tenth of it where it is not 0).
    Graph* graph = GraphAt(graphs, ngraph, g);
    if (graph == nullptr) return;
    bool any = false;
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < graph->nplot; ++i) {
        if (p >= 0 && i != p) continue;
        const Plot& plot = graph->plot[i];
        for (int k = 0; k < plot.ndata; ++k) {
            const float v = axis == 0 ? AbscissaAt(plot, k) : ValueAt(plot.data, plot, k);
            if (!std::isfinite(v)) continue;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    }
    if (any && lo == hi) {
        const float margin = lo != 0.0f ? std::fabs(lo) * 0.1f : 1.0f;
        lo -= margin;
        hi += margin;
    }
    SimhostGraphSetRange(graphs, ngraph, g, axis, lo, hi);
}

extern "C" void SimhostGraphSetAxisTitle(GraphMFD::GRAPH* graphs, int ngraph, int g, int axis, const char* title) {
    Graph* graph = GraphAt(graphs, ngraph, g);
    if (graph == nullptr) return;
    char* to = axis == 0 ? graph->absc_title : graph->data_title;
    std::snprintf(to, sizeof graph->absc_title, "%s", title != nullptr ? title : "");
}

extern "C" void SimhostGraphPlot(HDC hdc, const GraphMFD::GRAPH* graphs, int ngraph, int g, int h0, int h1,
                                 const char* title, DWORD width, DWORD cellWidth, DWORD cellHeight) {
    // The graph's box spans the display's width less room for the data labels
    // on the left, from below the title (when there is one) to above the
    // abscissa labels and title. The box and its ticks in dim green, the tick
    // labels and axis titles in the default font, the plots in their colours.
    const Graph* graph = GraphAt(const_cast<Graph*>(graphs), ngraph, g);
    if (hdc == nullptr || graph == nullptr) return;
    const int cw = static_cast<int>(cellWidth > 0 ? cellWidth : 1);
    const int ch = static_cast<int>(cellHeight > 0 ? cellHeight : 1);
    const int left = 6 * cw, right = static_cast<int>(width) - 2 * cw;
    const int top = h0 + (title != nullptr ? ch * 3 / 2 : ch / 2);
    const int bottom = h1 - 2 * ch;
    if (right <= left || bottom <= top) return;

    HGDIOBJ oldPen = SelectObject(hdc, DefaultPen(5));
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    const UINT oldAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const COLORREF oldColour = SetTextColor(hdc, SimhostMfdDefaultColour(0, 0));
    if (title != nullptr) {
        SetTextAlign(hdc, TA_CENTER | TA_TOP);
        TextAt(hdc, (left + right) / 2, h0, title);
    }
    Rectangle(hdc, left, top, right + 1, bottom + 1);

    const double xspan = static_cast<double>(graph->absc_max) - graph->absc_min;
    const double yspan = static_cast<double>(graph->data_max) - graph->data_min;
    auto px = [&](double v) {
        const double t = xspan > 0 ? (v - graph->absc_min) / xspan : 0.0;
        return left + static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (right - left)));
    };
    auto py = [&](double v) {
        const double t = yspan > 0 ? (v - graph->data_min) / yspan : 0.0;
        return bottom - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (bottom - top)));
    };
    char label[32];
    // The abscissa's ticks and labels below the box, the data's left of it.
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    for (int i = 0; graph->absc_dtick > 0 && i < 100; ++i) {
        const double v = graph->absc_tickmin + static_cast<double>(i) * graph->absc_dtick;
        if (v > graph->absc_max + 1e-6 * std::fabs(graph->absc_dtick)) break;
        MoveToEx(hdc, px(v), bottom, nullptr);
        LineTo(hdc, px(v), bottom - ch / 2);
        Label(label, sizeof label, static_cast<float>(v), graph->absc_tickscale);
        TextAt(hdc, px(v), bottom + 1, label);
    }
    SetTextAlign(hdc, TA_RIGHT | TA_BASELINE);
    for (int i = 0; graph->data_dtick > 0 && i < 100; ++i) {
        const double v = graph->data_tickmin + static_cast<double>(i) * graph->data_dtick;
        if (v > graph->data_max + 1e-6 * std::fabs(graph->data_dtick)) break;
        MoveToEx(hdc, left, py(v), nullptr);
        LineTo(hdc, left + cw / 2, py(v));
        Label(label, sizeof label, static_cast<float>(v), graph->data_tickscale);
        TextAt(hdc, left - cw / 2, py(v) + ch / 3, label);
    }
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    if (graph->absc_title[0] != '\0') TextAt(hdc, (left + right) / 2, bottom + ch, graph->absc_title);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    if (graph->data_title[0] != '\0') TextAt(hdc, left + cw, top + 1, graph->data_title);

    for (int i = 0; i < graph->nplot; ++i) {
        const Plot& plot = graph->plot[i];
        if (plot.data == nullptr || plot.ndata < 1) continue;
        std::vector<POINT> points(static_cast<std::size_t>(plot.ndata));
        for (int k = 0; k < plot.ndata; ++k)
            points[static_cast<std::size_t>(k)] = POINT{px(AbscissaAt(plot, k)), py(ValueAt(plot.data, plot, k))};
        SelectObject(hdc, DefaultPen(static_cast<DWORD>(plot.col) < kPens ? static_cast<DWORD>(plot.col) : 0));
        if (plot.ndata == 1) {
            MoveToEx(hdc, points[0].x, points[0].y, nullptr);
            LineTo(hdc, points[0].x + 1, points[0].y);
        } else {
            Polyline(hdc, points.data(), plot.ndata);
        }
    }
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    SetTextAlign(hdc, oldAlign);
    SetTextColor(hdc, oldColour);
}
