#pragma once
// Pictures drawn by code from a JSON description ("*.art.json"), so the
// sample game ships no binary art:
//
//   { "width": 256, "height": 144, "background": "#203040FF",
//     "layers": [
//       { "shape": "linear", "from": [0, 0], "to": [0, 144], "colors": ["#88CCFF", "#FFFFFF"] },
//       { "shape": "radial", "center": [200, 40], "radius": 60, "colors": ["#FFF0A0FF", "#FFF0A000"] },
//       { "shape": "rect", "rect": [10, 10, 80, 30], "radius": 6, "color": "#FFFFFF80" },
//       { "shape": "circle", "center": [40, 40], "radius": 12, "color": "#FF0000" },
//       { "shape": "ellipse", "center": [40, 40], "radii": [20, 10], "color": "#00FF00" },
//       { "shape": "ring", "center": [40, 40], "radius": 20, "width": 4, "color": "#000000" },
//       { "shape": "polygon", "points": [[0, 144], [80, 90], [160, 144]], "color": "#2E7D32" },
//       { "shape": "line", "from": [0, 0], "to": [50, 50], "width": 3, "color": "#FFFFFF" },
//       { "shape": "stroke", "points": [[0, 0], [20, 8], [40, 0]], "smooth": true, "width": 2, "color": "#000000" },
//       { "shape": "group", "offset": [64, 0], "layers": [ ... ] } ] }
//
// Filled shapes (rect, circle, ellipse, polygon) take a "gradient" instead of
// a "color": {"from": [x, y], "to": [x, y], "colors": [...]} or
// {"center": [x, y], "radius": r, "colors": [...]}. A polygon or stroke with
// "smooth": true runs a rounded curve through its points (a closed one for the
// polygon). A group paints its layers shifted by its "offset", so the frames
// of a strip laid side by side are one description each.
//
// Coordinates are pixels, origin top-left. Gradients take two or more
// colours spread evenly; a "rect" on a gradient limits it to that rect.
// Layers blend over what is below (straight alpha); edges are smoothed by
// 4 x 4 supersampling.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace avgpack {

// The picture, or nullopt (logged, naming `what`) when the description is malformed.
std::optional<engine::Texture> PaintArt(const nlohmann::json& art, std::string_view what);

}  // namespace avgpack
