#pragma once
// The presentation demo's steps for what no screen of the game reaches: the video player with
// its panel, and the small screen-side components (a star row, an element following the UI
// scale, a light beam from its settings asset, a trail cleared on reuse, the scrolling
// background pieces and a stage map filled from a laid-out map). Each step reports its result
// as lines through `line`.
#include <functional>
#include <string>

#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace ScreenSideDemo {

using Line = std::function<void(const std::string&)>;

inline constexpr const char* VideoPath = "Videos/PresentationDemo.frames.json";

// Makes the movie panel under `uiParent`, plays the demo clip through the video manager to its
// end and removes the panel.
engine::Routine PlayVideo(engine::Transform* uiParent, Line line);
// Builds the components under `uiParent` (and a scene root for the beam and the trail), works
// each once and removes them.
engine::Routine ShowComponents(engine::Transform* uiParent, Line line);

}  // namespace ScreenSideDemo
