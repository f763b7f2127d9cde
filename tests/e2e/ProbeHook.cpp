// The probe DLL's entry in the program under test: a hook on the thread of the window the
// driver probes, which runs the function a probe message names on that thread.
#include "MenuProbe.h"
#include "PictureProbe.h"
#include "ProbeMessage.h"

namespace {

void RunProbe(e2e::ProbeFunction function, void* block) {
    switch (function) {
    case e2e::ProbeFunction::ReadPictureSize:
        e2e::ReadPictureSizeHere(*static_cast<e2e::PictureProbeBlock*>(block));
        return;
    case e2e::ProbeFunction::ReadPopupMenu:
        e2e::ReadPopupMenuHere(*static_cast<e2e::MenuProbeBlock*>(block));
        return;
    }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == e2e::ProbeMessage()) {
        RunProbe(static_cast<e2e::ProbeFunction>(message->wParam), reinterpret_cast<void*>(message->lParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
