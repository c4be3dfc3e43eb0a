/*
 * Draws a JSON picture description on a float canvas and rounds it to eight-bit pixels at the very
 * end. PaintArt checks the size, lays the background and passes the layers in array order to
 * PaintLayer, which turns each shape into a bounding box, an inside test and a paint function for
 * Canvas::Fill. A group calls PaintLayer again with its offset added. Malformed input throws at
 * whatever depth it is found, and PaintArt alone catches it, so a faulty description gives no
 * half-drawn picture. Fill may call the inside test and the paint from several threads at once, so
 * both must only read what they capture.
 */
#include "tools/packer/ArtPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace avgpack {

using namespace engine::assetjson;
using engine::Color;
using engine::Vec2;

namespace {

// Bounds the canvas allocation to 4096 x 4096, or 16,777,216 pixels.
constexpr int kMaxSide = 4096;
// 16 samples a pixel, so an edge's coverage moves in steps of 1/16.
constexpr int kSamples = 4;  // per axis
// Top-level layers have depth 0 and a group at depth 8 is refused, so eight groups may lie inside
// one another.
constexpr int kMaxDepth = 8;  // nested groups

// Pixels lie row by row, (x, y) at y * w + x, so px must hold exactly w * h colours. Colours keep
// straight alpha.
struct Canvas {
  int w, h;
  std::vector<Color> px;

  // Blends `paint` over every pixel by the share of its subsamples inside.
  // Every pixel is written by its own row only, so a large shape is split
  // into bands of rows painted side by side; the result is the same bytes.
  void Fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
            const std::function<Color(float, float)>& paint) {
    // The box is rounded outwards and cut to the canvas, so partly covered edge pixels are tested
    // too: x from -2.5 to 10.2 visits columns 0 to 10.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w, static_cast<int>(std::ceil(x1))), iy1 = std::min(h, static_cast<int>(std::ceil(y1)));
    if (ix1 <= ix0 || iy1 <= iy0) return;
    auto rows = [&](int from, int to) {
      for (int y = from; y < to; ++y)
        for (int x = ix0; x < ix1; ++x) {
          int hits = 0;
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis.
          for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx)
              if (inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples)) ++hits;
          if (hits == 0) continue;
          // The paint is asked once, at the pixel's centre, and coverage only scales its alpha: 8
          // hits of 16 turn an opaque colour into alpha 0.5.
          Color src = paint(x + 0.5f, y + 0.5f);
          src.a *= static_cast<float>(hits) / (kSamples * kSamples);
          Blend(px[static_cast<std::size_t>(y) * w + x], src);
        }
    };
    constexpr long kBandPixels = 1 << 15;  // below this a thread costs more than it saves
    const long area = static_cast<long>(ix1 - ix0) * (iy1 - iy0);
    // A 256 x 144 shape has 36,864 pixels, which makes one band and no threads; 1024 x 1024 would
    // make 32, cut to the core count and at most 16. The clamp also covers hardware_concurrency()
    // returning 0 when the count is unknown.
    const int bands = static_cast<int>(std::min<long>({area / kBandPixels, iy1 - iy0,
                                                       std::clamp(std::thread::hardware_concurrency(), 1u, 16u)}));
    if (bands <= 1) {
      rows(iy0, iy1);
      return;
    }
    std::vector<std::thread> pool;
    // Neighbouring bands compute their shared border with the same expression, so no row is missed
    // or painted twice: 100 rows in 3 bands give 0-33, 33-66 and 66-100.
    const int span = iy1 - iy0;
    for (int b = 1; b < bands; ++b)
      pool.emplace_back(rows, iy0 + span * b / bands, iy0 + span * (b + 1) / bands);
    rows(iy0, iy0 + span / bands);
    // The threads use `inside` and `paint` by reference, and the next layer reads these pixels, so
    // all must finish before Fill returns.
    for (auto& t : pool) t.join();
  }

  // Source-over for straight alpha: colours are weighted by their alpha, then divided by the
  // resulting alpha. White at alpha 0.5 over opaque black gives alpha 1 and grey 0.5.
  static void Blend(Color& dst, Color src) {
    float a = src.a + dst.a * (1 - src.a);
    // Two fully transparent colours would otherwise divide by zero.
    if (a <= 0) {
      dst = Color::Clear();
      return;
    }
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
  }
};

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Evenly spread stops.
Color Ramp(const std::vector<Color>& stops, float t) {
  // Positions before the first stop or past the last take the end colour, so a gradient fills its
  // whole area.
  t = std::clamp(t, 0.0f, 1.0f);
  if (stops.size() == 1) return stops[0];
  float f = t * static_cast<float>(stops.size() - 1);
  // The limit keeps i + 1 valid at t = 1. With three stops, t = 0.75 gives f = 1.5, halfway
  // between stops 1 and 2, and t = 1 gives i = 1 with a fraction of 1, which is the last stop.
  std::size_t i = std::min(stops.size() - 2, static_cast<std::size_t>(f));
  return Lerp(stops[i], stops[i + 1], f - static_cast<float>(i));
}

Vec2 Point(const Json& layer, const char* key, Vec2 off) {
  auto it = layer.find(key);
  if (it == layer.end()) throw AssetDataError(engine::Format("\"{0}\" is missing", key));
  Vec2 p = Vec2Value(*it, key);
  return {p.x + off.x, p.y + off.y};
}

// The least count is checked here so that callers can read pts[0] and the segments after it
// without a test of their own.
std::vector<Vec2> Points(const Json& layer, std::size_t least, Vec2 off) {
  std::vector<Vec2> pts;
  for (const Json& p : Array(layer, "points")) {
    Vec2 v = Vec2Value(p, "points");
    pts.push_back({v.x + off.x, v.y + off.y});
  }
  if (pts.size() < least) throw AssetDataError(engine::Format("\"points\" needs {0} or more points", least));
  return pts;
}

// Catmull-Rom through the points (closed: back to the first), so a few
// points give a round outline; straight polylines stay as they are.
std::vector<Vec2> Smooth(const std::vector<Vec2>& pts, bool closed) {
  constexpr int kSteps = 8;
  const std::size_t n = pts.size();
  if (n < 3) return pts;
  // Neighbours beyond the ends: a closed curve wraps round, an open one repeats its end point. The
  // remainder is taken twice because % keeps the sign in C++: with n = 4, i = -1 gives (-1 + 4) %
  // 4 = 3.
  auto at = [&](long i) {
    if (closed) return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    return pts[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  std::vector<Vec2> out;
  const long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
  for (long i = 0; i < segments; ++i) {
    Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int s = 0; s < kSteps; ++s) {
      float t = static_cast<float>(s) / kSteps, t2 = t * t, t3 = t2 * t;
      // At t = 0 this is exactly b, so the curve passes through every given point. For the values
      // 0, 0, 8, 8 at t = 0.5 it gives 4.
      auto f = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  // Each segment stops at t = 7/8 because the next one starts with its end point, so an open curve
  // needs its last point added: 3 points give 2 * 8 + 1 = 17. A closed curve is joined by the
  // polygon's closing edge.
  if (!closed) out.push_back(pts.back());
  return out;
}

Color LayerColor(const Json& layer) {
  auto it = layer.find("color");
  if (it == layer.end()) throw AssetDataError("\"color\" is missing");
  return ColorValue(*it, "color");
}

std::vector<Color> Stops(const Json& layer) {
  std::vector<Color> out;
  for (const Json& c : Array(layer, "colors")) out.push_back(ColorValue(c, "colors"));
  if (out.size() < 2) throw AssetDataError("a gradient needs two or more \"colors\"");
  return out;
}

struct Box {
  float x0, y0, x1, y1;
};

// A missing key returns `fallback` without the offset, so a gradient in a shifted group still
// covers the canvas. A rect that is given moves with the group, and one of zero size covers
// nothing.
Box RectOf(const Json& layer, const char* key, Box fallback, Vec2 off) {
  auto it = layer.find(key);
  if (it == layer.end()) return fallback;
  if (!it->is_array() || it->size() != 4) throw AssetDataError(engine::Format("\"{0}\" must be [x, y, w, h]", key));
  float x = NumberValue((*it)[0], key), y = NumberValue((*it)[1], key);
  float w = NumberValue((*it)[2], key), h = NumberValue((*it)[3], key);
  if (w < 0 || h < 0) throw AssetDataError(engine::Format("\"{0}\" has a negative size", key));
  return {x + off.x, y + off.y, x + off.x + w, y + off.y + h};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len2 = dx * dx + dy * dy;
  // Clamping the projection to the segment measures from the nearer end beyond it, which gives
  // lines round caps. Equal ends leave t at 0, so such a line paints a dot.
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
  float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

using Paint = std::function<Color(float, float)>;

// A filled shape's paint: its "color", or a "gradient" object of the linear
// ("from", "to") or radial ("center", "radius") kind with its "colors".
Paint ShapePaint(const Json& layer, Vec2 off) {
  // A "gradient" wins over a "color", and a "center" in it selects the radial kind.
  auto g = layer.find("gradient");
  if (g == layer.end()) {
    Color col = LayerColor(layer);
    return [col](float, float) { return col; };
  }
  Object(*g, "\"gradient\"");
  auto stops = Stops(*g);
  if (g->contains("center")) {
    Vec2 c = Point(*g, "center", off);
    float r = RequiredNumber(*g, "radius");
    if (r <= 0) throw AssetDataError("\"radius\" must be positive");
    // Captured by value, since the function outlives these locals.
    return [=](float x, float y) { return Ramp(stops, std::hypot(x - c.x, y - c.y) / r); };
  }
  Vec2 a = Point(*g, "from", off), b = Point(*g, "to", off);
  float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // Guards the division by the squared length below. The projection gives 0 at "from" and 1 at
  // "to": from (0, 0) to (0, 144), y = 36 gives 36 * 144 / 20736 = 0.25.
  if (len2 <= 0) throw AssetDataError("\"from\" and \"to\" must differ");
  return [=](float x, float y) { return Ramp(stops, ((x - a.x) * dx + (y - a.y) * dy) / len2); };
}

void PaintLayer(Canvas& cv, const Json& layer, Vec2 off, int depth) {
  Object(layer, "a layer");
  const std::string shape = RequiredText(layer, "shape");
  const Box whole{0, 0, static_cast<float>(cv.w), static_cast<float>(cv.h)};
  // The right and bottom edges are excluded, so two boxes that share an edge never both claim a
  // sample on it.
  auto inBox = [](const Box& b) {
    return [b](float x, float y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; };
  };
  if (shape == "linear") {
    Vec2 a = Point(layer, "from", off), b = Point(layer, "to", off);
    auto stops = Stops(layer);
    float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    if (len2 <= 0) throw AssetDataError("\"from\" and \"to\" must differ");
    Box box = RectOf(layer, "rect", whole, off);
    cv.Fill(box.x0, box.y0, box.x1, box.y1, inBox(box),
            [=](float x, float y) { return Ramp(stops, ((x - a.x) * dx + (y - a.y) * dy) / len2); });
  } else if (shape == "radial") {
    Vec2 c = Point(layer, "center", off);
    float r = RequiredNumber(layer, "radius");
    if (r <= 0) throw AssetDataError("\"radius\" must be positive");
    auto stops = Stops(layer);
    Box box = RectOf(layer, "rect", whole, off);
    cv.Fill(box.x0, box.y0, box.x1, box.y1, inBox(box),
            [=](float x, float y) { return Ramp(stops, std::hypot(x - c.x, y - c.y) / r); });
  } else if (shape == "rect") {
    Box b = RectOf(layer, "rect", whole, off);
    // The radius is cut to half the shorter side, which keeps the clamp bounds below in order: an
    // 80 x 30 rect with radius 20 gets 15.
    float r = std::min({Number(layer, "radius", 0), (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2});
    Paint paint = ShapePaint(layer, off);
    cv.Fill(b.x0, b.y0, b.x1, b.y1,
            [=](float x, float y) {
              if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) return false;
              if (r <= 0) return true;
              // The nearest point of the rect shrunk by r on each side. Samples inside that core
              // have distance 0, so only the corners are really cut.
              float cx = std::clamp(x, b.x0 + r, b.x1 - r), cy = std::clamp(y, b.y0 + r, b.y1 - r);
              return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
            },
            paint);
  } else if (shape == "circle" || shape == "ellipse") {
    Vec2 c = Point(layer, "center", off);
    // Radii are lengths, not positions, so they are read without the group's offset.
    Vec2 radii = shape == "circle" ? Vec2{RequiredNumber(layer, "radius"), 0} : Point(layer, "radii", {0, 0});
    if (shape == "circle") radii.y = radii.x;
    if (radii.x <= 0 || radii.y <= 0) throw AssetDataError("radii must be positive");
    cv.Fill(c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y,
            [=](float x, float y) {
              float u = (x - c.x) / radii.x, v = (y - c.y) / radii.y;
              return u * u + v * v <= 1;
            },
            ShapePaint(layer, off));
  } else if (shape == "ring") {
    Vec2 c = Point(layer, "center", off);
    // The width straddles the radius: radius 20 and width 4 paint distances from 18 to 22.
    float r = RequiredNumber(layer, "radius"), half = RequiredNumber(layer, "width") / 2;
    if (r <= 0 || half <= 0) throw AssetDataError("\"radius\" and \"width\" must be positive");
    Color col = LayerColor(layer);
    cv.Fill(c.x - r - half, c.y - r - half, c.x + r + half, c.y + r + half,
            [=](float x, float y) { return std::abs(std::hypot(x - c.x, y - c.y) - r) <= half; },
            [=](float, float) { return col; });
  } else if (shape == "polygon") {
    std::vector<Vec2> pts = Points(layer, 3, off);
    if (Boolean(layer, "smooth", false)) pts = Smooth(pts, true);
    // Measured after smoothing, because the curve can swing outside the points it passes through.
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    cv.Fill(b.x0, b.y0, b.x1, b.y1,
            [&pts](float x, float y) {  // even-odd rule
              // Each edge that crosses the sample's row to its right flips the answer. Level edges
              // fail the first test, which also keeps the division from meeting zero. `pts` can be
              // captured by reference because Fill finishes before it goes out of scope.
              bool in = false;
              for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                if ((pts[i].y > y) != (pts[j].y > y) &&
                    x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                  in = !in;
              return in;
            },
            ShapePaint(layer, off));
  } else if (shape == "line") {
    Vec2 a = Point(layer, "from", off), b = Point(layer, "to", off);
    float half = RequiredNumber(layer, "width") / 2;
    if (half <= 0) throw AssetDataError("\"width\" must be positive");
    Color col = LayerColor(layer);
    // Half the width is added on all sides to leave room for the round caps.
    cv.Fill(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
            std::max(a.y, b.y) + half, [=](float x, float y) { return SegmentDistance({x, y}, a, b) <= half; },
            [=](float, float) { return col; });
  } else if (shape == "stroke") {
    std::vector<Vec2> pts = Points(layer, 2, off);
    if (Boolean(layer, "smooth", false)) pts = Smooth(pts, false);
    float half = RequiredNumber(layer, "width") / 2;
    if (half <= 0) throw AssetDataError("\"width\" must be positive");
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    Color col = LayerColor(layer);
    // All segments form one inside test, so a translucent stroke is blended once where its
    // segments meet and joints do not come out darker.
    cv.Fill(b.x0 - half, b.y0 - half, b.x1 + half, b.y1 + half,
            [&pts, half](float x, float y) {
              for (std::size_t i = 1; i < pts.size(); ++i)
                if (SegmentDistance({x, y}, pts[i - 1], pts[i]) <= half) return true;
              return false;
            },
            [=](float, float) { return col; });
  } else if (shape == "group") {
    // Its layers shifted by "offset": the frames of a strip drawn alike.
    if (depth >= kMaxDepth) throw AssetDataError("groups are nested too deeply");
    Vec2 shift{0, 0};
    if (auto it = layer.find("offset"); it != layer.end()) shift = Vec2Value(*it, "offset");
    // Offsets add up: a group at [64, 0] inside one at [10, 0] shifts its layers by 74.
    for (const Json& inner : Array(layer, "layers")) PaintLayer(cv, inner, {off.x + shift.x, off.y + shift.y}, depth + 1);
  } else {
    throw AssetDataError(engine::Format("unknown shape \"{0}\"", shape));
  }
}

}  // namespace

std::optional<engine::Texture> PaintArt(const Json& art, std::string_view what) {
  try {
    Object(art, "art");
    // A missing side reads as 0 and is refused with the other bad sizes.
    int w = Integer(art, "width", 0), h = Integer(art, "height", 0);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
      throw AssetDataError(engine::Format("width and height must be 1..{0}", kMaxSide));
    Canvas cv{w, h, std::vector<Color>(static_cast<std::size_t>(w) * h, Color::Clear())};
    if (auto bg = art.find("background"); bg != art.end()) {
      Color c = ColorValue(*bg, "background");
      // The background replaces the clear pixels outright, so a translucent one keeps its own
      // alpha.
      std::fill(cv.px.begin(), cv.px.end(), c);
    }
    for (const Json& layer : Array(art, "layers")) PaintLayer(cv, layer, {0, 0}, 0);
    engine::Texture t(w, h);
    auto& out = t.MutablePixels();
    // Out-of-range values are clamped and the rest rounded to the nearest step: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < cv.px.size(); ++i) {
      out[i * 4 + 0] = byte(cv.px[i].r);
      out[i * 4 + 1] = byte(cv.px[i].g);
      out[i * 4 + 2] = byte(cv.px[i].b);
      out[i * 4 + 3] = byte(cv.px[i].a);
    }
    return t;
  } catch (const std::exception& e) {
    // Catches the JSON library's own exceptions as well as AssetDataError, so bad data becomes a
    // log line and an empty result.
    engine::Log::Error(engine::Format("Art {0}: {1}", what, e.what()));
    return std::nullopt;
  }
}

}  // namespace avgpack
