#pragma once
// An empty stage class kept for the older stage code; the back canvas is
// BackCanvasComponent.
namespace avg {

class BackCanvasManager {};

}  // namespace avg
