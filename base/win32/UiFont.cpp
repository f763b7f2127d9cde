#include "base/win32/UiFont.h"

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

}  // namespace diag
