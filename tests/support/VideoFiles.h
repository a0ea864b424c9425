#pragma once
// Frame files for the video tests: a clip of `frames` PNG frames of width x height, frame i
// all of one colour whose red channel is i, with a WAV sound when `audioSeconds` is above 0.
#include <string>

#include "engine/Color.h"

struct VideoFiles {
    // Writes "<folder>/<name>.frames.json" and its frames under "<folder>/<name>/"; gives the
    // frame file's path.
    static std::string Write(const std::string& folder, const std::string& name, int frames, double frameRate,
                             int width = 4, int height = 2, double audioSeconds = 0);
    static engine::Color32 FrameColour(int index) {
        return {static_cast<unsigned char>(index), 40, 200, 255};
    }
};
