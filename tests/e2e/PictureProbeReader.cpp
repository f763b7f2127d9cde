/*
 * Copies a request into the program's memory, has the probe DLL fill in the size on a thread
 * there, and copies the answer back.
 */
#include "PictureProbe.h"
#include "ProbeInProcess.h"
#include "RemoteBuffer.h"

namespace e2e {

SIZE ReadPictureSize(HANDLE process, HWND window, PictureOf kind) {
    PictureProbeBlock block{window, kind, 0, 0};
    ProbeInProcess probe(process, window);
    RemoteBuffer remote(window, sizeof(block));
    remote.Write(&block, sizeof(block));
    RunInProcess(process, probe.Function(kReadPictureSize), remote.Address());
    remote.Read(&block, sizeof(block));
    return {block.width, block.height};
}

}  // namespace e2e
