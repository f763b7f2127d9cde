/*
 * Supplies the interface fonts, derived from the system's message font, and separate fonts sized
 * in points. Fonts at the system DPI live in two statics, those for other DPIs in a map by DPI and
 * weight. These handles are shared, so callers must not delete them.
 */
#include "base/win32/UiFont.h"

#include "base/win32/Twips.h"
#include "base/win32/WindowDpi.h"

#include <map>
#include <utility>

namespace diag {

namespace {

LOGFONTW MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        // When the metrics cannot be read, the stock GUI font fills the same field, so callers
        // always have a face to start from.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &metrics.lfMessageFont);
    }
    return metrics.lfMessageFont;
}

// The message font is the system's at the system DPI; at another DPI its height scales.
HFONT FontForDpi(unsigned dpi, int weight) {
    static std::map<std::pair<unsigned, int>, HFONT> fonts;
    const auto key = std::make_pair(dpi, weight);
    if (const auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    LOGFONTW face = MessageFont();
    // A height of -12 at a system DPI of 96 becomes -18 at 144; the sign survives the scaling.
    face.lfHeight = MulDiv(face.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    face.lfWeight = weight;
    HFONT font = CreateFontIndirectW(&face);
    fonts.emplace(key, font);
    return font;
}

}  // namespace

// At the system DPI no scaling is needed, so the shared font serves.
HFONT UiFontForDpi(unsigned dpi) { return dpi == SystemDpi() ? UiFont() : FontForDpi(dpi, FW_NORMAL); }

HFONT UiBoldFontForDpi(unsigned dpi) { return dpi == SystemDpi() ? UiBoldFont() : FontForDpi(dpi, FW_BOLD); }

// Created once, kept for the whole run.
HFONT UiFont() {
    static const HFONT font = [] {
        LOGFONTW face = MessageFont();
        return CreateFontIndirectW(&face);
    }();
    return font;
}

HFONT UiBoldFont() {
    static const HFONT font = [] {
        LOGFONTW face = MessageFont();
        face.lfWeight = FW_BOLD;
        return CreateFontIndirectW(&face);
    }();
    return font;
}

// Makes a new font at each call, cached nowhere: the caller owns the handle and deletes it.
HFONT CreatePointFont(double points, int weight, const wchar_t* face) {
    return CreateFontW(FontHeightForPoints(points), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

}  // namespace diag
