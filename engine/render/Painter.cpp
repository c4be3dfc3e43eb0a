#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/BandPool.h"

namespace engine {

namespace {

constexpr std::uint64_t kSweepEvery = 60;   // frames between cache sweeps
constexpr std::uint64_t kKeepUnused = 300;  // frames an unused preparation survives
// A frame that is never covered whole and never read is composed anyway
// once this much drawing waits, so the queue stays bounded.
constexpr std::size_t kMaxQueued = 1 << 15;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// x * y / 255, rounded, for bytes.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
  const std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Keeps the part of `in` on the inner side of edge a->b (sign says which side is in).
void ClipEdge(const std::vector<Vertex2D>& in, std::vector<Vertex2D>& out, Vec2 a, Vec2 b, float sign) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vertex2D& cur = in[i];
    const Vertex2D& nxt = in[(i + 1) % n];
    float dc = Cross(a, b, cur.pos) * sign;
    float dn = Cross(a, b, nxt.pos) * sign;
    if (dc >= 0) out.push_back(cur);
    if ((dc >= 0) != (dn >= 0)) {
      float t = dc / (dc - dn);
      out.push_back({cur.pos + (nxt.pos - cur.pos) * t, cur.uv + (nxt.uv - cur.uv) * t});
    }
  }
}

struct ImageUnref {
  void operator()(pixman_image_t* i) const {
    if (i) pixman_image_unref(i);
  }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageUnref>;

// Our pixels are R, G, B, A in memory; pixman is told they are a8r8g8b8
// (B, G, R, A), where its SIMD paths are most complete. Every operator treats
// red and blue alike, so only solid colours need their red and blue swapped.
//
// A byte colour as pixman's 16-bit colour (v * 257 keeps the byte exactly).
pixman_color_t Color16(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return {static_cast<std::uint16_t>(b * 257), static_cast<std::uint16_t>(g * 257), static_cast<std::uint16_t>(r * 257),
          static_cast<std::uint16_t>(a * 257)};
}

// How a texture's pixels reach pixman.
enum class PictureKind : std::uint8_t {
  Opaque,    // every alpha 255: read in place when it can be
  Plain,     // premultiplied copy
  Coverage,  // white wherever it shows (a text run): its alpha as an a8 mask
};

// One version of a texture as pixman reads it.
struct Picture {
  Ref<Texture> source;
  std::uint64_t version = 0;
  std::uint64_t lastUse = 0;
  int width = 0, height = 0;
  PictureKind kind = PictureKind::Plain;
  std::vector<std::uint8_t> owned;  // the copy, when not read in place
  const std::uint8_t* data = nullptr;
  int stride = 0;
  bool borrowed = false;  // data are the texture's own pixels
  // A copy with the colour channels multiplied by a tint (drawn darkened or
  // coloured), kept for the last tint asked for.
  std::uint32_t tintKey = 0;
  std::uint64_t tintVersion = 0;
  std::vector<std::uint8_t> tinted;
  // The picture scaled as it was last drawn upright (same scale, same
  // sample positions up to whole pixels, same tint): made on the second
  // such draw and blitted from then on, so a still picture is scaled once.
  struct ScaledKey {
    std::int64_t dudx = 0, dvdy = 0, u = 0, v = 0;  // 16.16 steps; u, v: twice the first pixel centre's sample
    int w = 0, h = 0, cu0 = 0, cv0 = 0, cu1 = 0, cv1 = 0;
    std::uint32_t tint = 0;
    bool operator==(const ScaledKey&) const = default;
  };
  ScaledKey seen, scaledKey;
  std::uint64_t seenVersion = 0, scaledVersion = 0;
  std::vector<std::uint8_t> scaledPx;
  ImagePtr scaledImage;
  // Every pixel the same (a panel, a mask): drawn as a plain colour.
  bool solid = false;
  std::uint8_t solidColor[4] = {0, 0, 0, 0};  // straight
  // The frame's drawing planned since this (Painter::Impl::planNo) reads
  // the picture's pixels: they are not to change before it is drawn.
  std::uint64_t planned = 0;

  int Bpp() const { return kind == PictureKind::Coverage ? 1 : 4; }
};

// Makes `p` show `t` as it is now: in place (borrow) or as a copy.
bool FillPicture(Picture& p, const Texture& t, bool borrow) {
  const int w = t.Width(), h = t.Height();
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (w <= 0 || h <= 0 || t.Pixels().size() < count * 4) return false;
  const std::uint8_t* s = t.Pixels().data();
  p.source = Ref<Texture>(const_cast<Texture*>(&t));
  p.version = t.Version();
  p.width = w;
  p.height = h;
  p.tintKey = 0;
  p.tinted.clear();
  p.solid = true;
  for (std::size_t i = 1; i < count && p.solid; ++i) p.solid = std::memcmp(s, s + i * 4, 4) == 0;
  std::memcpy(p.solidColor, s, 4);
  if (t.IsOpaque()) {
    p.kind = PictureKind::Opaque;
    p.stride = w * 4;
    if (borrow) {
      p.owned.clear();
      p.owned.shrink_to_fit();
      p.data = s;
      p.borrowed = true;
    } else {
      p.owned.assign(s, s + count * 4);
      p.data = p.owned.data();
      p.borrowed = false;
    }
    return true;
  }
  p.borrowed = false;
  // White wherever it shows: only the coverage matters (text runs are).
  bool white = true;
  for (std::size_t i = 0; i < count && white; ++i) {
    const std::uint8_t* q = s + i * 4;
    white = q[3] == 0 || (q[0] & q[1] & q[2]) == 255;
  }
  if (white) {
    p.kind = PictureKind::Coverage;
    p.stride = (w + 3) & ~3;
    p.owned.assign(static_cast<std::size_t>(p.stride) * h, 0);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = s + static_cast<std::size_t>(y) * w * 4;
      std::uint8_t* out = p.owned.data() + static_cast<std::size_t>(y) * p.stride;
      for (int x = 0; x < w; ++x) out[x] = row[x * 4 + 3];
    }
  } else {
    p.kind = PictureKind::Plain;
    p.stride = w * 4;
    p.owned.resize(count * 4);
    std::uint8_t* d = p.owned.data();
    for (std::size_t i = 0; i < count * 4; i += 4) {
      const std::uint32_t a = s[i + 3];
      d[i + 0] = static_cast<std::uint8_t>(Mul255(s[i + 0], a));
      d[i + 1] = static_cast<std::uint8_t>(Mul255(s[i + 1], a));
      d[i + 2] = static_cast<std::uint8_t>(Mul255(s[i + 2], a));
      d[i + 3] = static_cast<std::uint8_t>(a);
    }
  }
  p.data = p.owned.data();
  return true;
}

// The picture's colour channels times (r, g, b) / 255; alpha stays.
const std::uint8_t* Tinted(Picture& p, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  const std::uint32_t key = 0x1000000u | r | g << 8 | b << 16;
  if (p.tintKey == key && p.tintVersion == p.version && !p.tinted.empty()) return p.tinted.data();
  const std::size_t bytes = static_cast<std::size_t>(p.stride) * p.height;
  p.tinted.resize(bytes);
  const std::uint8_t* s = p.data;
  std::uint8_t* d = p.tinted.data();
  for (std::size_t i = 0; i < bytes; i += 4) {
    d[i + 0] = static_cast<std::uint8_t>(Mul255(s[i + 0], r));
    d[i + 1] = static_cast<std::uint8_t>(Mul255(s[i + 1], g));
    d[i + 2] = static_cast<std::uint8_t>(Mul255(s[i + 2], b));
    d[i + 3] = s[i + 3];
  }
  p.tintKey = key;
  p.tintVersion = p.version;
  return p.tinted.data();
}

// The texture mapping of a polygon: texel coordinates as an affine function
// of target pixel position, u = u0 + dudx * x + dudy * y (likewise v), and
// the texels it shows.
struct Mapping {
  float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u0 = 0, v0 = 0;
  int cu0 = 0, cu1 = 0, cv0 = 0, cv1 = 0;
  bool nearest = false;
};

bool MapTexture(const Vertex2D* v, int n, int tw, int th, Mapping& m) {
  // From the widest triangle of the fan, so slivers do not spoil the gradients.
  int best = -1;
  float bestArea = 0;
  for (int i = 1; i + 1 < n; ++i) {
    float area = std::fabs(Cross(v[0].pos, v[i].pos, v[i + 1].pos));
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (best < 0 || bestArea < 1e-6f) return false;
  const Vertex2D &a = v[0], &b = v[best], &c = v[best + 1];
  const float ex1 = b.pos.x - a.pos.x, ey1 = b.pos.y - a.pos.y, ex2 = c.pos.x - a.pos.x, ey2 = c.pos.y - a.pos.y;
  const float det = ex1 * ey2 - ex2 * ey1;
  const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
  const float du1 = (b.uv.x - a.uv.x) * fw, du2 = (c.uv.x - a.uv.x) * fw;
  const float dv1 = (b.uv.y - a.uv.y) * fh, dv2 = (c.uv.y - a.uv.y) * fh;
  m.dudx = (du1 * ey2 - du2 * ey1) / det;
  m.dudy = (ex1 * du2 - ex2 * du1) / det;
  m.dvdx = (dv1 * ey2 - dv2 * ey1) / det;
  m.dvdy = (ex1 * dv2 - ex2 * dv1) / det;
  m.u0 = a.uv.x * fw - m.dudx * a.pos.x - m.dudy * a.pos.y;
  m.v0 = a.uv.y * fh - m.dvdx * a.pos.x - m.dvdy * a.pos.y;
  // Samples stay inside the texels the polygon shows, so a sprite of an
  // atlas never picks up its neighbours at the edges.
  float umin = v[0].uv.x, umax = umin, vmin = v[0].uv.y, vmax = vmin;
  for (int i = 1; i < n; ++i) {
    umin = std::min(umin, v[i].uv.x);
    umax = std::max(umax, v[i].uv.x);
    vmin = std::min(vmin, v[i].uv.y);
    vmax = std::max(vmax, v[i].uv.y);
  }
  m.cu0 = std::clamp(static_cast<int>(std::floor(umin * fw + 1e-3f)), 0, tw - 1);
  m.cu1 = std::clamp(static_cast<int>(std::ceil(umax * fw - 1e-3f)) - 1, m.cu0, tw - 1);
  m.cv0 = std::clamp(static_cast<int>(std::floor(vmin * fh + 1e-3f)), 0, th - 1);
  m.cv1 = std::clamp(static_cast<int>(std::ceil(vmax * fh - 1e-3f)) - 1, m.cv0, th - 1);
  auto near1 = [](float f, float want) { return std::fabs(std::fabs(f) - want) < 1e-3f; };
  // One texel per pixel (possibly mirrored): nearest sampling keeps it exact.
  m.nearest = near1(m.dudx, 1) && near1(m.dvdy, 1) && std::fabs(m.dudy) < 1e-3f && std::fabs(m.dvdx) < 1e-3f;
  return true;
}

// What is drawn on: the frame, or a render texture's premultiplied copy.
struct Surface {
  pixman_image_t* image = nullptr;
  int width = 0, height = 0;
};

// Queued drawing reads its textures through slots: the texture at the
// version it had when the drawing was recorded.
struct Slot {
  Ref<Texture> ref;
  const Texture* raw = nullptr;
  std::uint64_t id = 0;
  std::uint64_t version = 0;
  std::uint64_t frame = 0;  // the runtime's frame it was recorded in
  bool pinned = false;
  bool renderTexture = false;
  Ref<Texture> scaledFrom;  // the texture whose scaled copy this is, filled when composed
  bool fromPinned = false;  // scaledFrom is pinned: a change to it fills the copy first
  std::shared_ptr<Picture> snapshot;  // the picture, kept when the texture changed before it was composed
};

struct Command {
  enum class Kind : std::uint8_t { Clear, Fill, Pass } kind = Kind::Fill;
  bool covers = false;  // the whole frame, opaque
  int slot = -1;        // Fill: texture slot, -1 for a plain colour
  std::uint32_t first = 0, count = 0;  // Fill: vertices
  Color tint;
  std::uint32_t pass = 0;  // Pass: index into the passes
  std::uint64_t key = 0;   // Pass: what it does
  bool perPixel = false;   // Pass: each pixel's result depends on that pixel only
};

// What a composed frame was made of, to tell an unchanged one.
struct SourceKey {
  std::uint64_t id = 0, version = 0;
  bool renderTexture = false;
  bool operator==(const SourceKey&) const = default;
};

// One draw worked out for pixman: which pixels (boxes), from what and how.
// Worked out once per draw, it can then be drawn on any band of rows of the
// target, each band sampling exactly the source positions the whole draw
// samples there.
struct Job {
  enum class Kind : std::uint8_t { Fill, Composite, Pass } kind = Kind::Fill;
  // Composite: the texels as the source, the colour through the texels as
  // a mask (a text run), or the texels faded by the colour's alpha.
  enum class Use : std::uint8_t { Source, ColorThroughMask, SourceFaded } use = Use::Source;
  pixman_op_t op = PIXMAN_OP_SRC;
  pixman_color_t color{0, 0, 0, 0};
  std::uint32_t box0 = 0, boxes = 0;  // the plan's boxes; more than one clip the composite
  const std::uint8_t* bits = nullptr;
  pixman_format_code_t format = PIXMAN_a8r8g8b8;
  int imageW = 0, imageH = 0, stride = 0;
  bool pad = false, transformed = false, bilinear = false;
  pixman_transform_t transform{};
  int srcX = 0, srcY = 0, dstX = 0, dstY = 0, w = 0, h = 0;
  bool tintAfter = false;  // scaled first, then the colour channels times tint
  std::uint8_t tint[3] = {255, 255, 255};
  std::uint32_t pass = 0;  // Pass: index into the passes
};

// What one thread drawing a band keeps between draws.
struct BandScratch {
  std::vector<pixman_box32_t> boxes;
  std::vector<std::uint8_t> tint;
};

}  // namespace

struct Painter::Impl {
  int width = 0, height = 0;
  std::function<void()> recorder;
  bool stale = false;  // the frame is to be recorded before it is read
  // Straight RGBA (always opaque), what the window shows; made when first
  // composed, so a headless run that never reads a frame never holds one.
  std::vector<std::uint8_t> frame;
  ImagePtr frameImage;
  bool frameFailed = false;  // the frame could not be made (logged once)
  RenderTexture* target = nullptr;
  Ref<Texture> targetRef;
  std::uint64_t frameNo = 0;
  std::uint64_t uploads = 0;
  std::uint64_t composed = 0;
  std::unordered_map<std::uint64_t, std::shared_ptr<Picture>> cache;

  // Render textures drawn into: their picture premultiplied, for pixman.
  struct Work {
    Ref<Texture> source;
    std::uint64_t version = 0;  // the texture's version the copy matches
    int width = 0, height = 0;
    std::vector<std::uint8_t> px;
    ImagePtr image;
  };
  std::unordered_map<std::uint64_t, Work> works;

  // Drawing queued on the frame, not yet composed.
  std::vector<Command> queue;
  std::vector<Vertex2D> verts;
  std::vector<Slot> slots;
  std::vector<std::function<void(std::uint8_t*, int, int)>> passes;
  std::unordered_map<const Texture*, int> slotOf;
  // The queue composed last, while the frame holds exactly its picture.
  bool lastValid = false;
  std::vector<Command> lastQueue;
  std::vector<Vertex2D> lastVerts;
  std::vector<SourceKey> lastSources;

  // Clip polygons, flattened: clipStarts[i] is where polygon i begins.
  std::vector<Vec2> clipPoints;
  std::vector<int> clipStarts;
  std::vector<float> clipSigns;
  std::vector<Vertex2D> polyA, polyB;
  std::vector<pixman_box32_t> boxes;
  // The frame's drawing worked out and not yet drawn, and the band images
  // it is drawn through (rows of the frame, made once per band layout).
  std::vector<Job> jobs;
  std::vector<pixman_box32_t> planBoxes;
  std::uint64_t planNo = 1;  // which plan a picture was last read by (Picture::planned)
  int bandSetting = 0;       // 0: as the frame size and the pool suit
  std::vector<ImagePtr> bandImages;
  std::vector<int> bandTops;  // bandImages.size() + 1 row bounds
  std::vector<BandScratch> scratch = std::vector<BandScratch>(1);

  static std::vector<Impl*>& Live() {
    static std::vector<Impl*> live;
    return live;
  }
  static void BeforeChange(const Texture& t) {
    for (Impl* m : Live()) m->OnTextureChange(t);
  }

  RenderTexture* Target() const { return targetRef.Alive() ? target : nullptr; }

  Picture* Prepare(const Texture* t);
  std::shared_ptr<Picture> Snapshot(const Texture& t);
  Work* WorkFor(RenderTexture& rt);
  void WriteBack(RenderTexture& rt, Work& w);
  void Draw(const Surface& s, const Vertex2D* v, int n, Picture* pic, Color tint);
  bool Plan(int width, int height, const Vertex2D* v, int n, Picture* pic, Color tint, Job& job);
  static ImagePtr SourceImage(const Job& job);
  void RunJob(const Job& job, pixman_image_t* dst, int top, int bottom, BandScratch& own);
  int BandCount();
  // Draws what is planned; the last `keepBoxes` boxes (a draw being planned) stay.
  void Flush(std::size_t keepBoxes = 0);
  void ClearSurface(const Surface& s, Color c, bool opaque);
  int SlotFor(const Texture* t);
  void DropQueue();
  bool SameAsLast() const;
  void UnpinSource(Slot& s);
  void KeepAsLast();
  bool ComposeQueue(bool force);
  void OnTextureChange(const Texture& t);
  void Record(Command c);
  Surface FrameSurface() { return {frameImage.get(), width, height}; }
  bool EnsureFrame();
};

bool Painter::Impl::EnsureFrame() {
  if (!frame.empty()) return true;
  if (frameFailed) return false;
  frame.assign(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
  frameImage.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                     reinterpret_cast<std::uint32_t*>(frame.data()), width * 4));
  if (!frameImage) {
    Log::Error(Format("Painter: no {0}x{1} frame", width, height));
    std::vector<std::uint8_t>().swap(frame);
    frameFailed = true;
    return false;
  }
  return true;
}

Picture* Painter::Impl::Prepare(const Texture* t) {
  std::shared_ptr<Picture>& slot = cache[t->InstanceId()];
  if (!slot) slot = std::make_shared<Picture>();
  Picture& p = *slot;
  p.lastUse = frameNo;
  if (p.source.Get() == t && p.version == t->Version() && p.width == t->Width() && p.height == t->Height() &&
      (!p.borrowed || p.data == t->Pixels().data()))
    return &p;
  // The drawing planned so far may read the picture as it was.
  if (p.planned == planNo) Flush();
  if (!FillPicture(p, *t, true)) {
    cache.erase(t->InstanceId());
    return nullptr;
  }
  ++uploads;
  return &p;
}

std::shared_ptr<Picture> Painter::Impl::Snapshot(const Texture& t) {
  auto p = std::make_shared<Picture>();
  if (!FillPicture(*p, t, false)) return nullptr;
  return p;
}

Painter::Impl::Work* Painter::Impl::WorkFor(RenderTexture& rt) {
  Work& w = works[rt.InstanceId()];
  const int tw = rt.Width(), th = rt.Height();
  const std::size_t bytes = static_cast<std::size_t>(tw) * th * 4;
  if (rt.Pixels().size() < bytes) return nullptr;
  if (w.source.Get() == &rt && w.version == rt.Version() && w.width == tw && w.height == th && w.image) return &w;
  // Someone else changed the picture (or it is new): premultiply it afresh.
  w.source = Ref<Texture>(&rt);
  w.width = tw;
  w.height = th;
  w.px.resize(bytes);
  const std::uint8_t* s = rt.Pixels().data();
  for (std::size_t i = 0; i < bytes; i += 4) {
    const std::uint32_t a = s[i + 3];
    w.px[i + 0] = static_cast<std::uint8_t>(Mul255(s[i + 0], a));
    w.px[i + 1] = static_cast<std::uint8_t>(Mul255(s[i + 1], a));
    w.px[i + 2] = static_cast<std::uint8_t>(Mul255(s[i + 2], a));
    w.px[i + 3] = static_cast<std::uint8_t>(a);
  }
  w.image.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, tw, th, reinterpret_cast<std::uint32_t*>(w.px.data()),
                                                  tw * 4));
  w.version = rt.Version();
  return w.image ? &w : nullptr;
}

// Render textures keep straight alpha in their own pixels.
void Painter::Impl::WriteBack(RenderTexture& rt, Work& w) {
  auto& out = rt.MutablePixels();
  const std::size_t bytes = w.px.size();
  const std::uint8_t* s = w.px.data();
  for (std::size_t i = 0; i < bytes; i += 4) {
    const std::uint32_t a = s[i + 3];
    if (a == 255 || a == 0) {
      std::memcpy(&out[i], s + i, 4);
      continue;
    }
    for (int k = 0; k < 3; ++k) out[i + k] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (s[i + k] * 255 + a / 2) / a));
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
  w.version = rt.Version();
}

void Painter::Impl::ClearSurface(const Surface& s, Color c, bool opaque) {
  const std::uint32_t a = opaque ? 255 : ToByte(c.a);
  const pixman_color_t color = Color16(Mul255(ToByte(c.r), a), Mul255(ToByte(c.g), a), Mul255(ToByte(c.b), a), a);
  const pixman_box32_t box{0, 0, s.width, s.height};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, s.image, &color, 1, &box);
}

void Painter::Impl::Draw(const Surface& s, const Vertex2D* v, int n, Picture* pic, Color tint) {
  // Drawn at once (render textures): nothing of the frame's is planned now.
  Job job;
  planBoxes.clear();
  if (Plan(s.width, s.height, v, n, pic, tint, job)) RunJob(job, s.image, 0, s.height, scratch[0]);
  planBoxes.clear();
}

bool Painter::Impl::Plan(int width, int height, const Vertex2D* v, int n, Picture* pic, Color tint, Job& job) {
  if (n < 3) return false;
  float minY = v[0].pos.y, maxY = v[0].pos.y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, v[i].pos.y);
    maxY = std::max(maxY, v[i].pos.y);
  }
  // Rows whose centre lies in [minY, maxY), each from the first pixel centre
  // at or right of the left edge to before the first at or right of the
  // right edge: polygons sharing an edge never both draw a pixel.
  const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(maxY - 0.5f)));
  if (y0 >= y1) return false;
  const std::size_t box0 = planBoxes.size();
  int bx0 = width, bx1 = 0;
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float xl = 1e30f, xr = -1e30f;
    for (int i = 0; i < n; ++i) {
      const Vec2 a = v[i].pos, b = v[(i + 1) % n].pos;
      if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
        const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        xl = std::min(xl, x);
        xr = std::max(xr, x);
      }
    }
    if (!(xl < xr)) continue;
    const int xs = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int xe = std::min(width, static_cast<int>(std::ceil(xr - 0.5f)));
    if (xs >= xe) continue;
    // Rows with the same span are one box (an upright rectangle is one).
    if (planBoxes.size() > box0 && planBoxes.back().y2 == y && planBoxes.back().x1 == xs && planBoxes.back().x2 == xe) {
      planBoxes.back().y2 = y + 1;
    } else {
      planBoxes.push_back({xs, y, xe, y + 1});
    }
    bx0 = std::min(bx0, xs);
    bx1 = std::max(bx1, xe);
  }
  auto discard = [&] {
    planBoxes.resize(box0);
    return false;
  };
  if (planBoxes.size() == box0) return false;
  job.box0 = static_cast<std::uint32_t>(box0);
  job.boxes = static_cast<std::uint32_t>(planBoxes.size() - box0);
  const pixman_box32_t firstBox = planBoxes[box0], lastBox = planBoxes.back();
  const std::uint32_t ta = ToByte(std::clamp(tint.a, 0.0f, 1.0f));
  if (ta == 0) return discard();

  if (!pic) {
    job.kind = Job::Kind::Fill;
    job.color = Color16(Mul255(ToByte(tint.r), ta), Mul255(ToByte(tint.g), ta), Mul255(ToByte(tint.b), ta), ta);
    job.op = ta == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    return true;
  }

  const std::uint32_t tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b);
  if (pic->solid) {
    // One colour all over: the texture's colour times the tint, filled.
    const std::uint32_t a = Mul255(pic->solidColor[3], ta);
    if (!a) return discard();
    job.kind = Job::Kind::Fill;
    job.color = Color16(Mul255(Mul255(pic->solidColor[0], tr), a), Mul255(Mul255(pic->solidColor[1], tg), a),
                        Mul255(Mul255(pic->solidColor[2], tb), a), a);
    job.op = a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    return true;
  }
  Mapping m;
  if (!MapTexture(v, n, pic->width, pic->height, m)) return discard();
  const bool coverage = pic->kind == PictureKind::Coverage;
  const std::uint8_t* base = pic->data;
  // A tint multiplies the colour channels, and scaling is linear in them, so
  // the picture may be tinted before or after it is scaled. Before, the
  // tinted copy is kept for the next draw with the same tint; after, only
  // the pixels shown are tinted. Many small draws of one picture in changing
  // tints (particles fading over their life) take the second way, each
  // tinting a few hundred pixels instead of the whole picture.
  const bool tinted = !coverage && (tr != 255 || tg != 255 || tb != 255);
  const std::size_t texelsShown = static_cast<std::size_t>(m.cu1 - m.cu0 + 1) * static_cast<std::size_t>(m.cv1 - m.cv0 + 1);
  const std::size_t pixelsShown =
      static_cast<std::size_t>(bx1 - bx0) * static_cast<std::size_t>(lastBox.y2 - firstBox.y1);
  const bool tintShown = tinted && pixelsShown < texelsShown &&
                         !(pic->tintKey == (0x1000000u | tr | tg << 8 | tb << 16) && pic->tintVersion == pic->version &&
                           !pic->tinted.empty());
  if (tinted && !tintShown) {
    // The tinted copy is made again only for another tint, which the drawing
    // planned so far may still read: that is drawn first.
    if (pic->planned == planNo && !(pic->tintKey == (0x1000000u | tr | tg << 8 | tb << 16) &&
                                    pic->tintVersion == pic->version && !pic->tinted.empty()))
      Flush(job.boxes);
    base = Tinted(*pic, tr, tg, tb);
  }
  // The texels shown, as an image of their own that repeats its edges: the
  // clamp that keeps an atlas sprite from bleeding.
  const int bpp = pic->Bpp();
  const pixman_format_code_t format = coverage                               ? PIXMAN_a8
                                      : pic->kind == PictureKind::Opaque ? PIXMAN_x8r8g8b8
                                                                         : PIXMAN_a8r8g8b8;
  job.kind = Job::Kind::Composite;
  job.bits = base + static_cast<std::size_t>(m.cv0) * pic->stride + static_cast<std::size_t>(m.cu0) * bpp;
  job.format = format;
  job.imageW = m.cu1 - m.cu0 + 1;
  job.imageH = m.cv1 - m.cv0 + 1;
  job.stride = pic->stride;
  job.pad = true;
  // Where the texels for a target pixel come from: pixman maps pixel centres
  // through the transform and, for bilinear, blends the four texel centres
  // around that point, as the mapping means.
  const float tu = m.u0 - static_cast<float>(m.cu0), tv = m.v0 - static_cast<float>(m.cv0);
  int srcX = bx0, srcY = firstBox.y1;
  const int by0 = firstBox.y1, by1 = lastBox.y2;
  if (m.nearest && m.dudx > 0 && m.dvdy > 0) {
    // One to one, upright: a plain offset, pixman's straight blits.
    srcX = bx0 + static_cast<int>(std::floor(tu + 0.5f));
    srcY = by0 + static_cast<int>(std::floor(tv + 0.5f));
    job.transformed = false;
  } else {
    pixman_transform_t& tf = job.transform;
    pixman_transform_init_identity(&tf);
    tf.matrix[0][0] = pixman_double_to_fixed(m.nearest ? std::round(m.dudx) : m.dudx);
    tf.matrix[0][1] = pixman_double_to_fixed(m.nearest ? 0.0 : m.dudy);
    tf.matrix[0][2] = pixman_double_to_fixed(tu);
    tf.matrix[1][0] = pixman_double_to_fixed(m.nearest ? 0.0 : m.dvdx);
    tf.matrix[1][1] = pixman_double_to_fixed(m.nearest ? std::round(m.dvdy) : m.dvdy);
    tf.matrix[1][2] = pixman_double_to_fixed(tv);
    job.transformed = true;
    job.bilinear = !m.nearest;
  }

  const int w = bx1 - bx0, h = by1 - by0;
  if (!coverage && !m.nearest && job.boxes == 1 && std::fabs(m.dudy) < 1e-6f && std::fabs(m.dvdx) < 1e-6f) {
    const pixman_fixed_t fdudx = pixman_double_to_fixed(m.dudx), fdvdy = pixman_double_to_fixed(m.dvdy);
    Picture::ScaledKey key;
    key.dudx = fdudx;
    key.dvdy = fdvdy;
    // Twice the sample position of the first pixel centre, exactly.
    key.u = static_cast<std::int64_t>(fdudx) * (2 * bx0 + 1) + 2 * static_cast<std::int64_t>(pixman_double_to_fixed(tu));
    key.v = static_cast<std::int64_t>(fdvdy) * (2 * by0 + 1) + 2 * static_cast<std::int64_t>(pixman_double_to_fixed(tv));
    key.w = w;
    key.h = h;
    key.cu0 = m.cu0;
    key.cu1 = m.cu1;
    key.cv0 = m.cv0;
    key.cv1 = m.cv1;
    key.tint = base == pic->data ? 0 : pic->tintKey;
    const bool ready = pic->scaledImage && pic->scaledVersion == pic->version && pic->scaledKey == key;
    if (!ready && pic->seenVersion == pic->version && pic->seen == key) {
      // Drawn like this before: scale it once, at exactly the samples a
      // direct draw takes, into a picture of the shown size. The drawing
      // planned so far may read the copy made before: it is drawn first.
      if (pic->planned == planNo) Flush(job.boxes);
      pic->scaledPx.resize(static_cast<std::size_t>(w) * h * 4);
      pic->scaledImage.reset(pixman_image_create_bits_no_clear(
          pic->kind == PictureKind::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h,
          reinterpret_cast<std::uint32_t*>(pic->scaledPx.data()), w * 4));
      ImagePtr texels = SourceImage(job);
      if (pic->scaledImage && texels) {
        pixman_image_composite32(PIXMAN_OP_SRC, texels.get(), nullptr, pic->scaledImage.get(), srcX, srcY, 0, 0, 0, 0, w,
                                 h);
        pic->scaledKey = key;
        pic->scaledVersion = pic->version;
      }
    }
    if (pic->scaledImage && pic->scaledVersion == pic->version && pic->scaledKey == key) {
      job.bits = pic->scaledPx.data();
      job.format = pic->kind == PictureKind::Opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
      job.imageW = w;
      job.imageH = h;
      job.stride = w * 4;
      job.pad = false;
      job.transformed = false;
      job.bilinear = false;
      srcX = 0;
      srcY = 0;
    } else {
      pic->seen = key;
      pic->seenVersion = pic->version;
    }
  }
  pic->planned = planNo;
  // A flush above keeps only this draw's boxes, at the end.
  job.box0 = static_cast<std::uint32_t>(planBoxes.size()) - job.boxes;
  job.srcX = srcX;
  job.srcY = srcY;
  job.dstX = bx0;
  job.dstY = by0;
  job.w = w;
  job.h = h;
  job.tintAfter = tintShown;
  job.tint[0] = static_cast<std::uint8_t>(tr);
  job.tint[1] = static_cast<std::uint8_t>(tg);
  job.tint[2] = static_cast<std::uint8_t>(tb);
  if (coverage) {
    // A text run: the tint is the colour, the run's alpha how much of it.
    job.use = Job::Use::ColorThroughMask;
    job.op = PIXMAN_OP_OVER;
    job.color = Color16(Mul255(tr, ta), Mul255(tg, ta), Mul255(tb, ta), ta);
  } else if (ta == 255) {
    // An opaque picture at full alpha is stored, not blended.
    job.use = Job::Use::Source;
    job.op = pic->kind == PictureKind::Opaque && !tintShown ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
  } else {
    job.use = Job::Use::SourceFaded;
    job.op = PIXMAN_OP_OVER;
    job.color = Color16(0, 0, 0, ta);
  }
  return true;
}

ImagePtr Painter::Impl::SourceImage(const Job& job) {
  ImagePtr image(pixman_image_create_bits_no_clear(job.format, job.imageW, job.imageH,
                                                   reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(job.bits)),
                                                   job.stride));
  if (!image) return image;
  if (job.pad) pixman_image_set_repeat(image.get(), PIXMAN_REPEAT_PAD);
  if (job.transformed) {
    pixman_image_set_transform(image.get(), &job.transform);
    pixman_image_set_filter(image.get(), job.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  return image;
}

// Draws a planned job on the rows [top, bottom) of the target, `dst` being an
// image of just those rows. Every row's pixels come out as drawing the whole
// job gives: the rectangle and the source offsets move together, so each
// pixel samples the same source position.
void Painter::Impl::RunJob(const Job& job, pixman_image_t* dst, int top, int bottom, BandScratch& own) {
  own.boxes.clear();
  for (std::uint32_t i = 0; i < job.boxes; ++i) {
    pixman_box32_t b = planBoxes[job.box0 + i];
    if (b.y2 <= top || b.y1 >= bottom) continue;
    b.y1 = std::max(b.y1, top) - top;
    b.y2 = std::min(b.y2, bottom) - top;
    own.boxes.push_back(b);
  }
  if (own.boxes.empty()) return;
  if (job.kind == Job::Kind::Fill) {
    pixman_image_fill_boxes(job.op, dst, &job.color, static_cast<int>(own.boxes.size()), own.boxes.data());
    return;
  }
  const int y0 = std::max(job.dstY, top), y1 = std::min(job.dstY + job.h, bottom);
  if (y0 >= y1) return;
  const int dy = y0 - job.dstY, h = y1 - y0, w = job.w;
  ImagePtr texels = SourceImage(job);
  if (!texels) return;
  const bool clipped = job.boxes > 1;
  if (clipped) {
    pixman_region32_t region;
    pixman_region32_init_rects(&region, own.boxes.data(), static_cast<int>(own.boxes.size()));
    pixman_image_set_clip_region32(dst, &region);
    pixman_region32_fini(&region);
  }
  if (job.use == Job::Use::ColorThroughMask) {
    ImagePtr solid(pixman_image_create_solid_fill(&job.color));
    pixman_image_composite32(job.op, solid.get(), texels.get(), dst, 0, 0, job.srcX, job.srcY + dy, job.dstX, y0 - top, w,
                             h);
  } else {
    pixman_image_t* source = texels.get();
    int srcX = job.srcX, srcY = job.srcY + dy;
    ImagePtr shown;
    if (job.tintAfter) {
      const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
      if (own.tint.size() < count * 4) own.tint.resize(count * 4);
      shown.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h,
                                                    reinterpret_cast<std::uint32_t*>(own.tint.data()), w * 4));
      if (shown) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, shown.get(), srcX, srcY, 0, 0, 0, 0, w, h);
        std::uint8_t* d = own.tint.data();
        const std::uint32_t tr = job.tint[0], tg = job.tint[1], tb = job.tint[2];
        for (std::size_t i = 0; i < count * 4; i += 4) {
          d[i + 0] = static_cast<std::uint8_t>(Mul255(d[i + 0], tr));
          d[i + 1] = static_cast<std::uint8_t>(Mul255(d[i + 1], tg));
          d[i + 2] = static_cast<std::uint8_t>(Mul255(d[i + 2], tb));
        }
        source = shown.get();
        srcX = 0;
        srcY = 0;
      }
    }
    if (!job.tintAfter || shown) {
      ImagePtr fade;
      if (job.use == Job::Use::SourceFaded) fade.reset(pixman_image_create_solid_fill(&job.color));
      pixman_image_composite32(job.op, source, fade.get(), dst, srcX, srcY, 0, 0, job.dstX, y0 - top, w, h);
    }
  }
  if (clipped) pixman_image_set_clip_region32(dst, nullptr);
}

int Painter::Impl::SlotFor(const Texture* t) {
  auto it = slotOf.find(t);
  if (it != slotOf.end() && slots[static_cast<std::size_t>(it->second)].version == t->Version() &&
      slots[static_cast<std::size_t>(it->second)].ref.Get() == t)
    return it->second;
  Slot s;
  s.ref = Ref<Texture>(const_cast<Texture*>(t));
  s.raw = t;
  s.id = t->InstanceId();
  s.version = t->Version();
  s.frame = Time::FrameCount();
  s.renderTexture = dynamic_cast<const RenderTexture*>(t) != nullptr;
  s.pinned = true;
  TexturePins::Pin(*t);
  slots.push_back(std::move(s));
  const int index = static_cast<int>(slots.size()) - 1;
  slotOf[t] = index;
  // Keep the picture in the cache while drawing that needs it waits.
  if (auto c = cache.find(t->InstanceId()); c != cache.end()) c->second->lastUse = frameNo;
  return index;
}

void Painter::Impl::UnpinSource(Slot& s) {
  if (!s.fromPinned) return;
  s.fromPinned = false;
  if (Texture* from = s.scaledFrom.Get()) TexturePins::Unpin(*from);
}

void Painter::Impl::DropQueue() {
  for (Slot& s : slots) {
    if (s.pinned)
      if (Texture* t = s.ref.Get()) TexturePins::Unpin(*t);
    UnpinSource(s);
  }
  queue.clear();
  verts.clear();
  slots.clear();
  passes.clear();
  slotOf.clear();
}

void Painter::Impl::OnTextureChange(const Texture& t) {
  for (Slot& s : slots) {
    if (s.fromPinned && s.scaledFrom.Get() == &t) {
      // While its frame can still be read, the copy shows the picture as
      // drawn: fill it before the producer moves on (the copy's own pin keeps
      // it from then on). A later frame draws its own, so an unread frame
      // costs no scaling.
      if (Time::FrameCount() == s.frame) {
        Texture* copy = s.ref.Get();
        // Filling is not a change to keep the copy's old pixels for.
        if (copy && s.pinned) TexturePins::Unpin(*copy);
        t.FillScaledCopy();
        if (copy && s.pinned) {
          s.version = copy->Version();
          TexturePins::Pin(*copy);
        }
      }
      UnpinSource(s);
      s.scaledFrom.Reset();
    }
  }
  for (Slot& s : slots) {
    if (s.raw != &t || !s.pinned) continue;
    // Keep the picture the queue was recorded with, while that frame can
    // still be read (a run's next frame draws its own).
    const bool readable = Time::FrameCount() == s.frame;
    if (readable && !s.snapshot && s.version == t.Version()) s.snapshot = Snapshot(t);
    s.pinned = false;
    TexturePins::Unpin(t);
  }
}

bool Painter::Impl::SameAsLast() const {
  if (!lastValid || queue.size() != lastQueue.size() || verts.size() != lastVerts.size()) return false;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const Command &a = queue[i], &b = lastQueue[i];
    if (a.kind != b.kind || a.first != b.first || a.count != b.count || a.tint.r != b.tint.r || a.tint.g != b.tint.g ||
        a.tint.b != b.tint.b || a.tint.a != b.tint.a)
      return false;
    if (a.kind == Command::Kind::Pass && (a.key == 0 || a.key != b.key)) return false;
    if ((a.slot < 0) != (b.slot < 0)) return false;
    if (a.slot >= 0) {
      const Slot& s = slots[static_cast<std::size_t>(a.slot)];
      // A scaled copy still to be filled shows its producer's newest
      // picture, which the copy's own version does not tell.
      if (s.renderTexture || s.snapshot || s.scaledFrom.Get()) return false;
      const SourceKey k{s.id, s.version, false};
      if (!(k == lastSources[static_cast<std::size_t>(b.slot)])) return false;
    }
  }
  return std::memcmp(verts.data(), lastVerts.data(), verts.size() * sizeof(Vertex2D)) == 0;
}

void Painter::Impl::KeepAsLast() {
  lastQueue = queue;
  lastVerts = verts;
  lastSources.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) lastSources[i] = {slots[i].id, slots[i].version, slots[i].renderTexture};
  lastValid = true;
}

bool Painter::Impl::ComposeQueue(bool force) {
  if (stale && recorder) {
    stale = false;
    recorder();
  }
  if (!EnsureFrame()) {
    DropQueue();
    return false;
  }
  if (queue.empty()) return false;
  // Only a queue that starts by covering the whole frame makes the same
  // picture whatever the frame held before.
  const bool whole = queue.front().covers;
  if (!force && whole && SameAsLast()) {
    DropQueue();
    return false;
  }
  const Surface s = FrameSurface();
  for (const Command& c : queue) {
    switch (c.kind) {
      case Command::Kind::Clear: {
        Job job;
        job.kind = Job::Kind::Fill;
        job.op = PIXMAN_OP_SRC;
        job.color = Color16(ToByte(c.tint.r), ToByte(c.tint.g), ToByte(c.tint.b), 255);
        job.box0 = static_cast<std::uint32_t>(planBoxes.size());
        job.boxes = 1;
        planBoxes.push_back({0, 0, s.width, s.height});
        jobs.push_back(job);
        break;
      }
      case Command::Kind::Fill: {
        Picture* pic = nullptr;
        if (c.slot >= 0) {
          Slot& sl = slots[static_cast<std::size_t>(c.slot)];
          if (Texture* from = sl.scaledFrom.Get(); from && !sl.snapshot) {
            // A scaled copy made on demand: its pixels are made now, for
            // this frame (not a change to keep the old picture of). What is
            // planned so far may read the copy as it was: it is drawn first.
            Flush();
            if (Texture* t = sl.ref.Get(); t && sl.pinned) {
              sl.pinned = false;
              TexturePins::Unpin(*t);
            }
            from->FillScaledCopy();
            UnpinSource(sl);
            sl.scaledFrom.Reset();
          }
          if (sl.snapshot) {
            pic = sl.snapshot.get();
          } else if (Texture* t = sl.ref.Get()) {
            pic = Prepare(t);
          }
          if (!pic) break;  // gone before it could be drawn
        }
        Job job;
        if (Plan(s.width, s.height, &verts[c.first], static_cast<int>(c.count), pic, c.tint, job)) jobs.push_back(job);
        break;
      }
      case Command::Kind::Pass: {
        if (!passes[c.pass]) break;
        if (c.perPixel) {
          // Drawn band by band with the rest, while each band is fresh in the cache.
          Job job;
          job.kind = Job::Kind::Pass;
          job.pass = c.pass;
          jobs.push_back(job);
        } else {
          Flush();
          passes[c.pass](frame.data(), width, height);
        }
        break;
      }
    }
  }
  Flush();
  ++composed;
  if (whole) KeepAsLast();
  else lastValid = false;
  DropQueue();
  return true;
}

int Painter::Impl::BandCount() {
  BandPool& pool = BandPool::Shared();
  int bands = bandSetting;
  if (bands <= 0) {
    // Bands of about 48 rows: each fits a core's cache with what is drawn
    // on it, and there are enough of them to share out unevenly busy rows.
    // A small frame is not worth waking anyone for.
    const bool small = static_cast<long>(width) * height < 256L * 256L;
    bands = pool.Slots() == 1 || small ? 1 : std::max(1, height / 48);
  }
  bands = std::clamp(bands, 1, height);
  if (static_cast<int>(bandImages.size()) != bands) {
    bandImages.clear();
    bandTops.clear();
    for (int b = 0; b <= bands; ++b) bandTops.push_back(static_cast<int>(static_cast<long>(height) * b / bands));
    for (int b = 0; b < bands; ++b) {
      const int top = bandTops[static_cast<std::size_t>(b)], rows = bandTops[static_cast<std::size_t>(b) + 1] - top;
      bandImages.emplace_back(pixman_image_create_bits_no_clear(
          PIXMAN_a8r8g8b8, width, rows,
          reinterpret_cast<std::uint32_t*>(frame.data() + static_cast<std::size_t>(top) * width * 4), width * 4));
    }
  }
  if (scratch.size() < static_cast<std::size_t>(pool.Slots())) scratch.resize(static_cast<std::size_t>(pool.Slots()));
  return bands;
}

// Draws the planned jobs on the frame, band by band on the pool: each band
// runs every job in order, clipped to its rows.
void Painter::Impl::Flush(std::size_t keepBoxes) {
  ++planNo;
  auto dropBoxes = [&] {
    planBoxes.erase(planBoxes.begin(), planBoxes.end() - static_cast<std::ptrdiff_t>(std::min(keepBoxes, planBoxes.size())));
  };
  if (jobs.empty()) {
    dropBoxes();
    return;
  }
  const int bands = BandCount();
  auto band = [this](int b, int slot) {
    pixman_image_t* dst = bandImages[static_cast<std::size_t>(b)].get();
    if (!dst) return;
    const int top = bandTops[static_cast<std::size_t>(b)], bottom = bandTops[static_cast<std::size_t>(b) + 1];
    BandScratch& own = scratch[static_cast<std::size_t>(slot)];
    for (const Job& job : jobs) {
      if (job.kind == Job::Kind::Pass) {
        passes[job.pass](frame.data() + static_cast<std::size_t>(top) * width * 4, width, bottom - top);
      } else {
        RunJob(job, dst, top, bottom, own);
      }
    }
  };
  BandPool::Shared().Run(bands, band);
  jobs.clear();
  dropBoxes();
}

void Painter::Impl::Record(Command c) {
  queue.push_back(c);
  if (queue.size() >= kMaxQueued) ComposeQueue(true);
}

// ---------------------------------------------------------------- life

Painter::Painter(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
  TexturePins::beforeChange = &Impl::BeforeChange;
  Impl::Live().push_back(impl_.get());
}

Painter::~Painter() {
  impl_->DropQueue();
  auto& live = Impl::Live();
  live.erase(std::remove(live.begin(), live.end(), impl_.get()), live.end());
}

bool Painter::Ok() const { return !impl_->frameFailed; }
int Painter::Width() const { return impl_->width; }
int Painter::Height() const { return impl_->height; }

const std::uint8_t* Painter::FramePixels() const {
  impl_->ComposeQueue(false);
  return impl_->frame.data();
}

bool Painter::Compose(bool evenIfUnchanged) { return Ok() && impl_->ComposeQueue(evenIfUnchanged); }

void Painter::SetComposeBands(int bands) { impl_->bandSetting = std::max(0, bands); }

void Painter::SetRecorder(std::function<void()> recorder) {
  impl_->recorder = std::move(recorder);
  if (!impl_->recorder) impl_->stale = false;
}

void Painter::MarkStale() {
  if (impl_->recorder) impl_->stale = true;
}

void Painter::BeginFrame() {
  Impl& m = *impl_;
  m.stale = false;
  ++m.frameNo;
  SetTarget(nullptr);
  m.clipPoints.clear();
  m.clipStarts.clear();
  m.clipSigns.clear();
  if (m.frameNo % kSweepEvery != 0) return;
  for (auto it = m.cache.begin(); it != m.cache.end();) {
    const Picture& p = *it->second;
    if (!p.source.Alive() || p.lastUse + kKeepUnused < m.frameNo) it = m.cache.erase(it);
    else ++it;
  }
  for (auto it = m.works.begin(); it != m.works.end();) {
    if (!it->second.source.Alive()) it = m.works.erase(it);
    else ++it;
  }
}

std::size_t Painter::UploadedCount() const {
  impl_->ComposeQueue(false);
  return impl_->cache.size();
}
std::uint64_t Painter::UploadCount() const {
  impl_->ComposeQueue(false);
  return impl_->uploads;
}
std::uint64_t Painter::ComposeCount() const { return impl_->composed; }

// ---------------------------------------------------------------- targets

void Painter::SetTarget(RenderTexture* target) {
  Impl& m = *impl_;
  if (target && (target->Width() <= 0 || target->Height() <= 0)) {
    Log::Warning(Format("Render texture {0} is empty; drawing to the frame instead", target->Name()));
    target = nullptr;
  }
  m.target = target;
  m.targetRef = Ref<Texture>(target);
}

RenderTexture* Painter::Target() const { return impl_->Target(); }
int Painter::TargetWidth() const { return Target() ? impl_->target->Width() : Width(); }
int Painter::TargetHeight() const { return Target() ? impl_->target->Height() : Height(); }

void Painter::Clear(Color c) {
  Impl& m = *impl_;
  if (!Ok()) return;
  if (RenderTexture* rt = m.Target()) {
    // Render textures keep the alpha; they are drawn at once.
    if (Impl::Work* w = m.WorkFor(*rt)) {
      m.ClearSurface({w->image.get(), w->width, w->height}, c, false);
      m.WriteBack(*rt, *w);
    }
    return;
  }
  // The frame is always opaque (it is what the window shows).
  Command cmd;
  cmd.kind = Command::Kind::Clear;
  cmd.covers = true;
  cmd.tint = c;
  m.DropQueue();  // hidden under this
  m.Record(cmd);
}

// ---------------------------------------------------------------- clipping

void Painter::PushClip(const Vec2* polygon, int count) {
  Impl& m = *impl_;
  m.clipStarts.push_back(static_cast<int>(m.clipPoints.size()));
  float area = 0;
  for (int i = 0; i < count; ++i) {
    m.clipPoints.push_back(polygon[i]);
    Vec2 a = polygon[i], b = polygon[(i + 1) % count];
    area += a.x * b.y - b.x * a.y;
  }
  // A degenerate clip (no area) hides everything drawn inside it.
  m.clipSigns.push_back(count < 3 || area == 0 ? 0.0f : (area > 0 ? 1.0f : -1.0f));
}

void Painter::PushClipRect(float x, float y, float w, float h) {
  Vec2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  PushClip(p, 4);
}

void Painter::PopClip() {
  Impl& m = *impl_;
  if (m.clipStarts.empty()) return;
  m.clipPoints.resize(static_cast<std::size_t>(m.clipStarts.back()));
  m.clipStarts.pop_back();
  m.clipSigns.pop_back();
}

std::size_t Painter::ClipDepth() const { return impl_->clipStarts.size(); }

// ---------------------------------------------------------------- drawing

namespace {

// Every pixel centre of a width x height target lies inside the convex polygon.
bool CoversWhole(const std::vector<Vertex2D>& poly, int width, int height) {
  const Vec2 corners[4] = {{0, 0}, {static_cast<float>(width), 0}, {static_cast<float>(width), static_cast<float>(height)},
                           {0, static_cast<float>(height)}};
  const std::size_t n = poly.size();
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) area += poly[i].pos.x * poly[(i + 1) % n].pos.y - poly[(i + 1) % n].pos.x * poly[i].pos.y;
  if (area == 0) return false;
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (const Vec2& c : corners)
    for (std::size_t i = 0; i < n; ++i)
      if (Cross(poly[i].pos, poly[(i + 1) % n].pos, c) * sign < 0) return false;
  return true;
}

}  // namespace

void Painter::FillPolygon(const Texture* texture, const Vertex2D* vertices, int count, Color tint) {
  Impl& m = *impl_;
  if (!Ok() || count < 3 || tint.a <= 0) return;
  if (texture) {
    if (texture == m.Target()) {
      Log::Warning(Format("Render texture {0} cannot be drawn into itself", texture->Name()));
      return;
    }
    const int tw = texture->Width(), th = texture->Height();
    if (tw <= 0 || th <= 0 || texture->Pixels().size() < static_cast<std::size_t>(tw) * th * 4) return;
  }
  m.polyA.assign(vertices, vertices + count);
  for (std::size_t c = 0; c < m.clipStarts.size(); ++c) {
    const float sign = m.clipSigns[c];
    if (sign == 0) return;
    const int begin = m.clipStarts[c];
    const int end = c + 1 < m.clipStarts.size() ? m.clipStarts[c + 1] : static_cast<int>(m.clipPoints.size());
    for (int i = begin; i < end && m.polyA.size() >= 3; ++i) {
      Vec2 a = m.clipPoints[static_cast<std::size_t>(i)];
      Vec2 b = m.clipPoints[static_cast<std::size_t>(i + 1 < end ? i + 1 : begin)];
      ClipEdge(m.polyA, m.polyB, a, b, sign);
      m.polyA.swap(m.polyB);
    }
    if (m.polyA.size() < 3) return;
  }
  const int n = static_cast<int>(m.polyA.size());
  const Texture* scaledFrom = nullptr;
  if (texture) {
    // An upright picture tells its texture the size it is shown at, and
    // draws from a copy already scaled to that size when its producer made one.
    Mapping map;
    if (MapTexture(m.polyA.data(), n, texture->Width(), texture->Height(), map) && std::fabs(map.dudy) < 1e-4f &&
        std::fabs(map.dvdx) < 1e-4f && map.dudx != 0 && map.dvdy != 0) {
      const int sw = static_cast<int>(std::lround(texture->Width() / std::fabs(map.dudx)));
      const int sh = static_cast<int>(std::lround(texture->Height() / std::fabs(map.dvdy)));
      texture->NoteShownSize(sw, sh);
      if (const Texture* scaled = texture->ScaledCopy(sw, sh)) {
        scaledFrom = texture;
        texture = scaled;
      }
    } else {
      texture->NoteShownSize(0, 0);
    }
  }
  if (RenderTexture* rt = m.Target()) {
    Impl::Work* w = m.WorkFor(*rt);
    if (!w) return;
    if (scaledFrom) scaledFrom->FillScaledCopy();
    Picture* pic = texture ? m.Prepare(texture) : nullptr;
    if (texture && !pic) return;
    m.Draw({w->image.get(), w->width, w->height}, m.polyA.data(), n, pic, tint);
    m.WriteBack(*rt, *w);
    return;
  }
  Command cmd;
  cmd.kind = Command::Kind::Fill;
  cmd.tint = tint;
  cmd.count = static_cast<std::uint32_t>(n);
  cmd.covers = ToByte(std::clamp(tint.a, 0.0f, 1.0f)) == 255 && (!texture || texture->IsOpaque()) &&
               CoversWhole(m.polyA, m.width, m.height);
  if (cmd.covers) m.DropQueue();  // hidden under this
  if (texture) {
    cmd.slot = m.SlotFor(texture);
    if (scaledFrom) {
      Slot& sl = m.slots[static_cast<std::size_t>(cmd.slot)];
      if (sl.scaledFrom.Get() != scaledFrom) {
        m.UnpinSource(sl);
        sl.scaledFrom = Ref<Texture>(const_cast<Texture*>(scaledFrom));
        // The copy is filled from its producer only when composed; should the
        // producer change first, the copy is filled before the change.
        TexturePins::Pin(*scaledFrom);
        sl.fromPinned = true;
      }
    }
  }
  cmd.first = static_cast<std::uint32_t>(m.verts.size());
  m.verts.insert(m.verts.end(), m.polyA.begin(), m.polyA.end());
  m.Record(cmd);
}

void Painter::DrawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color tint) {
  const float u0 = uv[0], v0 = uv[1], u1 = uv[0] + uv[2], v1 = uv[1] + uv[3];
  Vertex2D v[4] = {{corners[0], {u0, v0}}, {corners[1], {u1, v0}}, {corners[2], {u1, v1}}, {corners[3], {u0, v1}}};
  FillPolygon(texture, v, 4, tint);
}

// ---------------------------------------------------------------- pixels

bool Painter::ReadPixels(std::vector<std::uint8_t>& rgba) {
  Impl& m = *impl_;
  if (!Ok()) return false;
  if (RenderTexture* rt = m.Target()) {
    const std::size_t bytes = static_cast<std::size_t>(rt->Width()) * rt->Height() * 4;
    if (rt->Pixels().size() < bytes) return false;
    rgba.assign(rt->Pixels().begin(), rt->Pixels().begin() + static_cast<std::ptrdiff_t>(bytes));
    return true;
  }
  m.ComposeQueue(false);
  if (m.frame.empty()) return false;
  rgba = m.frame;
  return true;
}

Color Painter::ReadPixel(int x, int y) {
  Impl& m = *impl_;
  if (!Ok()) return Color::Clear();
  const std::uint8_t* px = nullptr;
  int w = m.width, h = m.height;
  if (RenderTexture* rt = m.Target()) {
    w = rt->Width();
    h = rt->Height();
    if (rt->Pixels().size() < static_cast<std::size_t>(w) * h * 4) return Color::Clear();
    px = rt->Pixels().data();
  } else {
    m.ComposeQueue(false);
    if (m.frame.empty()) return Color::Clear();
    px = m.frame.data();
  }
  if (x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
  const std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Painter::ReadBack(RenderTexture& texture) {
  // A render texture's picture is its own CPU pixels already (it is drawn at once).
  return texture.Width() > 0 && texture.Height() > 0 &&
         texture.Pixels().size() >= static_cast<std::size_t>(texture.Width()) * texture.Height() * 4;
}

void Painter::ProcessPixels(const std::function<void(std::uint8_t*, int, int)>& pass) {
  Impl& m = *impl_;
  if (!Ok() || !pass) return;
  if (RenderTexture* rt = m.Target()) {
    const int w = rt->Width(), h = rt->Height();
    auto& px = rt->MutablePixels();  // the premultiplied copy is made again from these
    if (px.size() >= static_cast<std::size_t>(w) * h * 4) pass(px.data(), w, h);
    return;
  }
  m.ComposeQueue(false);
  if (m.frame.empty()) return;
  pass(m.frame.data(), m.width, m.height);
  m.lastValid = false;
}

void Painter::QueuePass(std::function<void(std::uint8_t*, int, int)> pass, std::uint64_t key, bool perPixel) {
  Impl& m = *impl_;
  if (!Ok() || !pass) return;
  if (m.Target()) {
    ProcessPixels(pass);
    return;
  }
  Command cmd;
  cmd.kind = Command::Kind::Pass;
  cmd.pass = static_cast<std::uint32_t>(m.passes.size());
  cmd.key = key;
  cmd.perPixel = perPixel;
  m.passes.push_back(std::move(pass));
  m.Record(cmd);
}

bool Painter::SavePng(const std::string& path) {
  Impl& m = *impl_;
  m.ComposeQueue(false);
  if (m.frame.empty()) return false;
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(m.frame.data(), m.width, m.height, 32, m.width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* rgb = view ? SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  if (view) SDL_FreeSurface(view);
  if (!rgb) {
    Log::Error(Format("Screenshot {0}: {1}", path, SDL_GetError()));
    return false;
  }
  const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
  if (!ok) Log::Error(Format("Screenshot {0}: {1}", path, IMG_GetError()));
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace engine
