#include "ui/win32/WindowPicture.h"

#include "base/win32/Clipboard.h"
#include "base/win32/SystemFunction.h"

#include <wincodec.h>

#include <cstdio>

namespace diag {

namespace {

// Used both to create the bitmap and to describe it on the clipboard, so the header there matches
// the layout of the pixels in memory.
BITMAPINFOHEADER PictureHeader(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as CF_DIB is usually read
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    return header;
}

// Releases a COM pointer when it goes.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    // For calls that hand back a new reference. It does not release a pointer already held, so use
    // it once for each object.
    Interface** Out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// Looked up at the first picture, not at the program's start.
struct ComFunctions {
    decltype(&CoInitializeEx) initialize = SystemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(&CoUninitialize) uninitialize = SystemFunction<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(&CoCreateInstance) createInstance =
        SystemFunction<decltype(&CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    // All three are needed together: entering an apartment without being able to leave it, or to
    // create objects in it, is of no use.
    bool Present() const { return initialize != nullptr && uninitialize != nullptr && createInstance != nullptr; }
};

const ComFunctions& Com() {
    static const ComFunctions functions;
    return functions;
}

class ComApartment {
public:
    // Without the COM functions the result is a failure code, so the destructor does not call a
    // null pointer.
    ComApartment() : result_(Com().Present() ? Com().initialize(nullptr, COINIT_APARTMENTTHREADED) : E_NOTIMPL) {}
    ~ComApartment() {
        // Each successful initialisation, including S_FALSE for a thread already initialised,
        // needs one matching uninitialise. A failed one must have none, or it would undo someone
        // else's.
        if (SUCCEEDED(result_)) {
            Com().uninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

std::string HresultText(const char* what, HRESULT result) {
    char code[16];
    // E_NOTIMPL, for example, gives "0x80004001"; those 10 characters and the NUL fit into the 16.
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    return std::string(what) + " (" + code + ")";
}

// Each step runs only if the one before succeeded, so the first failure skips the rest and is the
// code returned. The COM pointers release what was obtained on each way out, which also closes the
// file before the caller goes on.
HRESULT EncodePng(HBITMAP bitmap, int width, int height, const std::filesystem::path& path) {
    ComPointer<IWICImagingFactory> factory;
    HRESULT result = !Com().Present()
                         ? E_NOTIMPL
                         : Com().createInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()));
    ComPointer<IWICBitmap> source;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapEncoder> encoder;
    ComPointer<IWICBitmapFrameEncode> frame;
    ComPointer<IPropertyBag2> properties;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(result)) {
        // GDI drawing does not maintain the fourth byte of a pixel. Reading it as alpha could make
        // the picture transparent, so it is ignored, and the frame asks for 24 bits.
        result = factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, source.Out());
    }
    if (SUCCEEDED(result)) {
        result = factory->CreateStream(stream.Out());
    }
    if (SUCCEEDED(result)) {
        result = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE);
    }
    if (SUCCEEDED(result)) {
        result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out());
    }
    if (SUCCEEDED(result)) {
        result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
    }
    if (SUCCEEDED(result)) {
        result = encoder->CreateNewFrame(frame.Out(), properties.Out());
    }
    if (SUCCEEDED(result)) {
        result = frame->Initialize(properties.Get());
    }
    if (SUCCEEDED(result)) {
        result = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height));
    }
    if (SUCCEEDED(result)) {
        // The format is passed by address because the encoder may replace it with the nearest one
        // it supports.
        result = frame->SetPixelFormat(&format);
    }
    if (SUCCEEDED(result)) {
        result = frame->WriteSource(source.Get(), nullptr);
    }
    if (SUCCEEDED(result)) {
        result = frame->Commit();
    }
    if (SUCCEEDED(result)) {
        // The frame has to be committed before the encoder, which then completes the file.
        result = encoder->Commit();
    }
    return result;
}

}  // namespace

WindowPicture::~WindowPicture() {
    if (bitmap_ != nullptr) {
        // The pixels behind bits_ belong to the DIB section and go with it; they are not freed
        // separately.
        DeleteObject(bitmap_);
    }
}

bool WindowPicture::Take(HWND window, std::string& fault) {
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        fault = "the chart is not shown";
        return false;
    }
    // What a repaint that is due would change comes first.
    UpdateWindow(window);
    width_ = client.right;
    height_ = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader = PictureHeader(width_, height_);
    HDC windowDc = GetDC(window);
    bitmap_ = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    bool taken = false;
    if (bitmap_ != nullptr) {
        HDC memory = CreateCompatibleDC(windowDc);
        HGDIOBJ old = SelectObject(memory, bitmap_);
        taken = BitBlt(memory, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY) != FALSE;
        // The bitmap must be out of the memory DC before it is used elsewhere or deleted, so the
        // old object goes back first.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ReleaseDC(window, windowDc);
    if (!taken) {
        fault = "the chart's picture cannot be taken";
    }
    return taken;
}

bool WindowPicture::CopyToClipboard(HWND owner, std::string& fault) const {
    const BITMAPINFOHEADER header = PictureHeader(width_, height_);
    // GDI may still hold the copy in its batch; flush it before the pixels are read directly from
    // memory.
    GdiFlush();
    const std::string_view headerBytes(reinterpret_cast<const char*>(&header), sizeof(header));
    const std::string_view pixels(static_cast<const char*>(bits_),
                                  static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    return PutOnClipboard(owner, CF_DIB, {headerBytes, pixels}, fault);
}

bool WindowPicture::SavePng(const std::filesystem::path& path, std::string& fault) const {
    // Lives until the function ends, so the COM objects inside EncodePng are released before the
    // apartment is left.
    const ComApartment apartment;
    GdiFlush();
    const HRESULT result = EncodePng(bitmap_, width_, height_, path);
    if (FAILED(result)) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);  // no half-written picture stays
        fault = HresultText("the PNG file cannot be written", result);
        return false;
    }
    return true;
}

}  // namespace diag
