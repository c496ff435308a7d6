// Work per frame, counted by callgrind rather than timed: composes the main
// menu's frame (FrameModel.h) `frames` times, or copies its back buffer as
// often, inside one function that callgrind's --toggle-collect names.
//
//     frame_cost <logo|dense|sparse> <fast|reference|copy> <frames>
//
// tests/bench/frame_instructions.py runs it and prints the counts.
#include "FrameModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using frame_model::Frame;
using frame_model::Overlay;

extern "C" __attribute__((noinline)) unsigned kfrMeasuredFrames(Frame& frame, int mode, int frames)
{
    unsigned sum = 0;
    for (int i = 0; i < frames; ++i) {
        if (mode == 0)
            frame.copyBack();
        else
            frame.compose(1.0f, mode == 1 ? BlendPath::Fast : BlendPath::Reference);
        sum += frame.copy[static_cast<size_t>(i) % frame.copy.size()] + frame.back.pixels()[i % 64];
    }
    return sum;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: frame_cost <logo|dense|sparse> <fast|reference|copy> <frames>\n");
        return 2;
    }
    const Overlay kind = !std::strcmp(argv[1], "dense")    ? Overlay::Dense
                         : !std::strcmp(argv[1], "sparse") ? Overlay::Sparse
                                                           : Overlay::Logo;
    const int mode = !std::strcmp(argv[2], "copy") ? 0 : !std::strcmp(argv[2], "fast") ? 1 : 2;
    Frame frame(kind);
    // The result is printed so that no frame can be left out.
    std::printf("%u\n", kfrMeasuredFrames(frame, mode, std::atoi(argv[3])));
    return 0;
}
