#include "base/win32/UiFont.h"

#include "base/win32/Twips.h"

namespace diag {

namespace {

LOGFONTW MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &metrics.lfMessageFont);
    }
    return metrics.lfMessageFont;
}

}  // namespace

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

HFONT CreatePointFont(double points, int weight, const wchar_t* face) {
    return CreateFontW(FontHeightForPoints(points), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

}  // namespace diag
