/*
 * Turns a PNG file or the clipboard's bitmap into the same form, rows from top to bottom with one
 * 32-bit value a pixel and the top byte cleared, so that pictures from both sources can be
 * compared directly. The file goes through a chain of imaging objects: factory, decoder, first
 * frame, converter. The clipboard's rows are copied by hand, as they may be stored upside down.
 * Failures are reported by exceptions.
 */
#include "PictureReader.h"

#include <wincodec.h>

#include <cstring>
#include <stdexcept>

namespace e2e {

namespace {

void Check(HRESULT result, const char* what) {
    if (FAILED(result)) {
        throw std::runtime_error(std::string("the PNG file does not decode: ") + what);
    }
}

// Owns one COM reference and gives it back at the end of the scope, also when Check throws halfway
// down the chain. The pointer stays null until a call fills it in.
template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
};

}  // namespace

ScreenPixels ReadPngFile(const std::wstring& path) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The picture is declared outside the inner block, whose end releases the COM objects; that
    // must happen before CoUninitialize.
    ScreenPixels picture;
    {
        Released<IWICImagingFactory> factory;
        Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               reinterpret_cast<void**>(&factory.pointer)),
              "no imaging factory");
        Released<IWICBitmapDecoder> decoder;
        Check(factory.pointer->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, &decoder.pointer),
              "no decoder");
        GUID container{};
        Check(decoder.pointer->GetContainerFormat(&container), "no format");
        // The decoder is chosen by the file's content, so another picture format would decode as
        // well; it is turned down here.
        if (!IsEqualGUID(container, GUID_ContainerFormatPng)) {
            throw std::runtime_error("the file is no PNG");
        }
        Released<IWICBitmapFrameDecode> frame;
        Check(decoder.pointer->GetFrame(0, &frame.pointer), "no frame");
        Released<IWICFormatConverter> converter;
        Check(factory.pointer->CreateFormatConverter(&converter.pointer), "no converter");
        Check(converter.pointer->Initialize(frame.pointer, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                            nullptr, 0, WICBitmapPaletteTypeCustom),
              "no conversion");
        UINT width = 0;
        UINT height = 0;
        Check(converter.pointer->GetSize(&width, &height), "no size");
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        picture.pixels.resize(static_cast<std::size_t>(width) * height);
        // A row takes four bytes a pixel without padding: a picture of 100 x 50 has a stride of
        // 400 and needs 20000 bytes, just what the vector holds.
        Check(converter.pointer->CopyPixels(nullptr, width * 4, width * height * 4,
                                            reinterpret_cast<BYTE*>(picture.pixels.data())),
              "no pixels");
    }
    CoUninitialize();
    // The fourth byte carries no colour in this format, so it is cleared to keep it out of
    // comparisons.
    for (std::uint32_t& pixel : picture.pixels) {
        pixel &= 0xffffff;
    }
    return picture;
}

ScreenPixels ReadClipboardBitmap() {
    if (!OpenClipboard(nullptr)) {
        throw std::runtime_error("the clipboard cannot be opened");
    }
    ScreenPixels picture;
    HANDLE data = GetClipboardData(CF_DIB);
    const auto* header = data != nullptr ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(data)) : nullptr;
    // Other depths and compressed bitmaps leave the picture empty, which ends in the exception
    // below.
    if (header != nullptr && header->biBitCount == 32 && header->biCompression == BI_RGB) {
        picture.width = header->biWidth;
        picture.height = std::abs(header->biHeight);
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        const auto* rows =
            reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
        for (int y = 0; y < picture.height; ++y) {
            // With a height of 3 stored bottom-up, y = 0 takes stored row 2 and y = 2 takes row 0.
            const int from = header->biHeight > 0 ? picture.height - 1 - y : y;  // bottom-up unless negative
            std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * picture.width],
                        rows + static_cast<std::size_t>(from) * picture.width, picture.width * 4u);
        }
    }
    if (data != nullptr) {
        GlobalUnlock(data);
    }
    CloseClipboard();
    // Checked only after the memory is unlocked and the clipboard closed, so that the exception
    // does not leave it open to other programs.
    if (picture.pixels.empty()) {
        throw std::runtime_error("the clipboard holds no 32-bit bitmap");
    }
    for (std::uint32_t& pixel : picture.pixels) {
        pixel &= 0xffffff;
    }
    return picture;
}

}  // namespace e2e
