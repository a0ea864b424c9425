#pragma once
// Registers the UI component types and the template fields of canvases, cameras and rectangles.
// Safe to call again.
namespace engine {

bool DescribeUIComponents();

}  // namespace engine
