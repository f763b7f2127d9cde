// GDI objects held for a scope: one the program made, deleted when the holder goes, and
// one selected into a device context, the context's former object put back then. Declared
// in that order, the selection ends before the object is deleted.
#pragma once

#include <windows.h>

namespace diag {

class OwnedGdiObject {
public:
    explicit OwnedGdiObject(HGDIOBJ object) : object_(object) {}
    ~OwnedGdiObject() {
        if (object_ != nullptr) {
            DeleteObject(object_);
        }
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;

    HGDIOBJ Get() const { return object_; }
    HBRUSH Brush() const { return static_cast<HBRUSH>(object_); }

private:
    HGDIOBJ object_;
};

class SelectedGdiObject {
public:
    SelectedGdiObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedGdiObject() { SelectObject(dc_, old_); }
    SelectedGdiObject(const SelectedGdiObject&) = delete;
    SelectedGdiObject& operator=(const SelectedGdiObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace diag
