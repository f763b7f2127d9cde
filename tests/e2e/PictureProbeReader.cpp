/*
 * Sends a request block into the program, has the probe fill it there and copies it back, telling
 * a probe that never ran from a window without a picture.
 */
#include "PictureProbe.h"
#include "ProbeInProcess.h"
#include "RemoteBuffer.h"

#include <stdexcept>

namespace e2e {

SIZE ReadPictureSize(HWND window, PictureOf kind) {
    PictureProbeBlock block{window, kind, -1, -1};  // -1: the probe has not run
    ProbeInProcess probe(window);
    RemoteBuffer remote(window, sizeof(block));
    remote.Write(&block, sizeof(block));
    probe.Run(ProbeFunction::ReadPictureSize, remote.Address());
    remote.Read(&block, sizeof(block));
    // A missing picture gives 0, so only the untouched -1 counts as failure.
    if (block.width < 0 || block.height < 0) {
        throw std::runtime_error("the probe did not run in the program");
    }
    return {block.width, block.height};
}

}  // namespace e2e
