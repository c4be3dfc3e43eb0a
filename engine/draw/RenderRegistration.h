#pragma once

namespace engine {

// Registers the camera under its class name "Camera" for templates and
// scenes (fields: orthographicSize, depth, clearFlags "SolidColor" or
// "Nothing", backgroundColor). Safe to call more than once; the render
// system calls it when it is installed.
void RegisterRenderComponents();

}  // namespace engine
