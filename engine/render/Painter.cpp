#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {

constexpr std::uint64_t kSweepEvery = 60;   // frames between cache sweeps
constexpr std::uint64_t kKeepUnused = 300;  // frames an unused preparation survives

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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

// Pixels as 32-bit words: byte 0 red ... byte 3 alpha (little-endian RGBA8).
inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
inline std::uint32_t Pack(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(a) << 24;
}

// Blends a premultiplied source (colour <= alpha) over a straight-alpha pixel.
inline void Blend(std::uint8_t* d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  if (sa == 0) return;
  if (sa == 255) {
    Store(d, s);
    return;
  }
  const std::uint32_t dv = Load(d);
  const std::uint32_t inv = 255 - sa;
  if ((dv >> 24) == 255) {
    // dst * (255 - a) / 255 for red/blue and green lanes at once, then add the source.
    std::uint32_t rb = (dv & 0x00ff00ffu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t g = ((dv >> 8) & 0xffu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xffu;
    Store(d, ((s & 0x00ffffffu) + rb + (g << 8)) | 0xff000000u);
    return;
  }
  // Over a see-through pixel (render textures): the full "over" in straight alpha.
  const int keep = static_cast<int>(((dv >> 24) * inv + 127) / 255);  // what is left of the destination's alpha
  const int outA = static_cast<int>(sa) + keep;
  auto mix = [&](int shift) {
    const int sc = static_cast<int>((s >> shift) & 0xffu), dc = static_cast<int>((dv >> shift) & 0xffu);
    return std::min(255, (sc * 255 + dc * keep + outA / 2) / outA);
  };
  Store(d, Pack(mix(0), mix(8), mix(16), outA));
}

// A premultiplied texel times the tint factors (8.8 fixed point, 256 = 1).
inline std::uint32_t Modulate(std::uint32_t t, int mr, int mg, int mb, int ma) {
  return Pack(static_cast<int>(t & 0xffu) * mr >> 8, static_cast<int>((t >> 8) & 0xffu) * mg >> 8,
              static_cast<int>((t >> 16) & 0xffu) * mb >> 8, static_cast<int>(t >> 24) * ma >> 8);
}

// a + (b - a) * f / 256 on all four bytes, two lanes at a time.
inline std::uint32_t Lerp2(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  const std::uint32_t g = 256 - f;
  const std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  const std::uint32_t ga = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ga;
}

// The same with one factor for all four (an alpha fade of an untinted picture).
inline std::uint32_t ModulateAll(std::uint32_t t, std::uint32_t m) {
  return (((t & 0x00ff00ffu) * m >> 8) & 0x00ff00ffu) | ((((t >> 8) & 0x00ff00ffu) * m) & 0xff00ff00u);
}

// Blend over an opaque pixel (the frame always is): no branches, so runs of
// pixels go through at a steady pace whatever the picture's alpha does.
inline void BlendOpaque(std::uint8_t* d, std::uint32_t s) {
  const std::uint32_t dv = Load(d);
  const std::uint32_t inv = 255 - (s >> 24);
  std::uint32_t rb = (dv & 0x00ff00ffu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t g = ((dv >> 8) & 0xffu) * inv + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xffu;
  Store(d, ((s & 0x00ffffffu) + rb + (g << 8)) | 0xff000000u);
}

// How a span's texels are tinted.
enum class TintKind { None, Uniform, PerChannel };

struct SpanTint {
  TintKind kind;
  int mr, mg, mb, ma;
  std::uint32_t Apply(std::uint32_t s) const {
    switch (kind) {
      case TintKind::None: return s;
      case TintKind::Uniform: return ModulateAll(s, static_cast<std::uint32_t>(ma));
      default: return Modulate(s, mr, mg, mb, ma);
    }
  }
};

template <bool kOpaqueDst>
inline void Put(std::uint8_t* d, std::uint32_t s) {
  if constexpr (kOpaqueDst) BlendOpaque(d, s);
  else Blend(d, s);
}

// One texel per pixel along a texture row, left to right, inside the clamp.
template <bool kOpaqueDst, TintKind kTint>
void RowSpan(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int count, const SpanTint& tint) {
  const SpanTint t{kTint, tint.mr, tint.mg, tint.mb, tint.ma};
  for (int i = 0; i < count; ++i) Put<kOpaqueDst>(d + i * 4, t.Apply(Load(s + i * 4)));
}

template <bool kOpaqueDst>
void RowSpanAny(std::uint8_t* d, const std::uint8_t* s, int count, const SpanTint& tint) {
  switch (tint.kind) {
    case TintKind::None: RowSpan<kOpaqueDst, TintKind::None>(d, s, count, tint); break;
    case TintKind::Uniform: RowSpan<kOpaqueDst, TintKind::Uniform>(d, s, count, tint); break;
    default: RowSpan<kOpaqueDst, TintKind::PerChannel>(d, s, count, tint); break;
  }
}

struct Prepared {
  Ref<Texture> source;
  std::uint64_t version = 0;
  std::uint64_t lastUse = 0;
  int width = 0, height = 0;
  bool opaque = false;
  std::vector<std::uint8_t> px;  // premultiplied RGBA8
};

}  // namespace

struct Painter::Impl {
  int width = 0, height = 0;
  std::vector<std::uint8_t> frame;  // straight RGBA, what the window shows
  RenderTexture* target = nullptr;
  Ref<Texture> targetRef;
  std::uint64_t frameNo = 0;
  std::uint64_t uploads = 0;
  std::unordered_map<std::uint64_t, Prepared> cache;

  // Clip polygons, flattened: clipStarts[i] is where polygon i begins.
  std::vector<Vec2> clipPoints;
  std::vector<int> clipStarts;
  std::vector<float> clipSigns;
  std::vector<Vertex2D> polyA, polyB;

  RenderTexture* Target() const { return targetRef.Alive() ? target : nullptr; }
  // The current target's pixels and size.
  std::uint8_t* Pixels(int& w, int& h) {
    if (RenderTexture* rt = Target()) {
      w = rt->Width();
      h = rt->Height();
      auto& px = rt->MutablePixels();
      if (px.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
      return px.data();
    }
    w = width;
    h = height;
    return frame.data();
  }
  const Prepared* Prepare(const Texture* t);
  void Raster(const Prepared* tex, const Vertex2D* v, int n, Color tint);
};

const Prepared* Painter::Impl::Prepare(const Texture* t) {
  const int w = t->Width(), h = t->Height();
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (w <= 0 || h <= 0 || t->Pixels().size() < bytes) return nullptr;
  Prepared& p = cache[t->InstanceId()];
  p.lastUse = frameNo;
  if (p.source.Get() == t && p.version == t->Version() && p.width == w && p.height == h) return &p;
  p.source = Ref<Texture>(const_cast<Texture*>(t));
  p.version = t->Version();
  p.width = w;
  p.height = h;
  p.px.resize(bytes);
  const std::uint8_t* s = t->Pixels().data();
  bool opaque = true;
  for (std::size_t i = 0; i < bytes; i += 4) {
    const int a = s[i + 3];
    opaque = opaque && a == 255;
    p.px[i + 0] = static_cast<std::uint8_t>((s[i + 0] * a + 127) / 255);
    p.px[i + 1] = static_cast<std::uint8_t>((s[i + 1] * a + 127) / 255);
    p.px[i + 2] = static_cast<std::uint8_t>((s[i + 2] * a + 127) / 255);
    p.px[i + 3] = static_cast<std::uint8_t>(a);
  }
  p.opaque = opaque;
  ++uploads;
  return &p;
}

void Painter::Impl::Raster(const Prepared* tex, const Vertex2D* v, int n, Color tint) {
  int W = 0, H = 0;
  std::uint8_t* dst = Pixels(W, H);
  if (!dst || n < 3) return;
  float minY = v[0].pos.y, maxY = v[0].pos.y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, v[i].pos.y);
    maxY = std::max(maxY, v[i].pos.y);
  }
  // Rows whose centre lies in [minY, maxY).
  const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(H, static_cast<int>(std::ceil(maxY - 0.5f)));
  if (y0 >= y1) return;

  // The texture mapping as gradients in texels per pixel, from the widest triangle.
  float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, u0 = 0, v0 = 0, x0 = 0, yy0 = 0;
  if (tex) {
    int best = -1;
    float bestArea = 0;
    for (int i = 1; i + 1 < n; ++i) {
      float area = std::fabs(Cross(v[0].pos, v[i].pos, v[i + 1].pos));
      if (area > bestArea) {
        bestArea = area;
        best = i;
      }
    }
    if (best < 0 || bestArea < 1e-6f) return;
    const Vertex2D &a = v[0], &b = v[best], &c = v[best + 1];
    const float ex1 = b.pos.x - a.pos.x, ey1 = b.pos.y - a.pos.y, ex2 = c.pos.x - a.pos.x, ey2 = c.pos.y - a.pos.y;
    const float det = ex1 * ey2 - ex2 * ey1;
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    const float du1 = (b.uv.x - a.uv.x) * tw, du2 = (c.uv.x - a.uv.x) * tw;
    const float dv1 = (b.uv.y - a.uv.y) * th, dv2 = (c.uv.y - a.uv.y) * th;
    dudx = (du1 * ey2 - du2 * ey1) / det;
    dudy = (ex1 * du2 - ex2 * du1) / det;
    dvdx = (dv1 * ey2 - dv2 * ey1) / det;
    dvdy = (ex1 * dv2 - ex2 * dv1) / det;
    u0 = a.uv.x * tw;
    v0 = a.uv.y * th;
    x0 = a.pos.x;
    yy0 = a.pos.y;
  }
  // Samples stay inside the texels the polygon shows, so a sprite of an
  // atlas never picks up its neighbours at the edges.
  int cu0 = 0, cu1 = 0, cv0 = 0, cv1 = 0;
  if (tex) {
    float umin = v[0].uv.x, umax = umin, vmin = v[0].uv.y, vmax = vmin;
    for (int i = 1; i < n; ++i) {
      umin = std::min(umin, v[i].uv.x);
      umax = std::max(umax, v[i].uv.x);
      vmin = std::min(vmin, v[i].uv.y);
      vmax = std::max(vmax, v[i].uv.y);
    }
    const int tw = tex->width, th = tex->height;
    cu0 = std::clamp(static_cast<int>(std::floor(umin * tw + 1e-3f)), 0, tw - 1);
    cu1 = std::clamp(static_cast<int>(std::ceil(umax * tw - 1e-3f)) - 1, cu0, tw - 1);
    cv0 = std::clamp(static_cast<int>(std::floor(vmin * th + 1e-3f)), 0, th - 1);
    cv1 = std::clamp(static_cast<int>(std::ceil(vmax * th - 1e-3f)) - 1, cv0, th - 1);
  }
  auto near1 = [](float f, float want) { return std::fabs(std::fabs(f) - want) < 1e-3f; };
  // One texel per pixel (possibly mirrored): nearest sampling keeps it exact.
  const bool nearest = tex && near1(dudx, 1) && near1(dvdy, 1) && std::fabs(dudy) < 1e-3f && std::fabs(dvdx) < 1e-3f;

  // Tint as 8.8 fixed-point factors on premultiplied values.
  const float ta = std::clamp(tint.a, 0.0f, 1.0f);
  const int mr = static_cast<int>(std::clamp(tint.r, 0.0f, 1.0f) * ta * 256 + 0.5f);
  const int mg = static_cast<int>(std::clamp(tint.g, 0.0f, 1.0f) * ta * 256 + 0.5f);
  const int mb = static_cast<int>(std::clamp(tint.b, 0.0f, 1.0f) * ta * 256 + 0.5f);
  const int ma = static_cast<int>(ta * 256 + 0.5f);
  const bool plainTint = mr == 256 && mg == 256 && mb == 256 && ma == 256;
  const SpanTint spanTint{plainTint                              ? TintKind::None
                          : (mr == ma && mg == ma && mb == ma) ? TintKind::Uniform
                                                                 : TintKind::PerChannel,
                          mr, mg, mb, ma};
  const bool opaqueDst = Target() == nullptr;
  // Plain colour, premultiplied.
  const int sa = ToByte(ta);
  const int sr = (ToByte(tint.r) * sa + 127) / 255, sg = (ToByte(tint.g) * sa + 127) / 255,
            sb = (ToByte(tint.b) * sa + 127) / 255;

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
    const int xe = std::min(W, static_cast<int>(std::ceil(xr - 0.5f)));
    if (xs >= xe) continue;
    std::uint8_t* d = dst + (static_cast<std::size_t>(y) * W + xs) * 4;
    const int count = xe - xs;

    if (!tex) {
      const std::uint32_t c = Pack(sr, sg, sb, sa);
      if (sa == 255) {
        for (int i = 0; i < count; ++i, d += 4) Store(d, c);
      } else if (opaqueDst) {
        for (int i = 0; i < count; ++i, d += 4) BlendOpaque(d, c);
      } else {
        for (int i = 0; i < count; ++i, d += 4) Blend(d, c);
      }
      continue;
    }

    // Texture position of the first pixel centre, in 16.16 texels.
    const float px = static_cast<float>(xs) + 0.5f - x0, py = yc - yy0;
    const float uStart = u0 + dudx * px + dudy * py, vStart = v0 + dvdx * px + dvdy * py;
    const int tw = tex->width;
    const std::uint8_t* t = tex->px.data();
    if (nearest) {
      int iu = static_cast<int>(std::floor(uStart * 65536.0f));
      const int du = dudx > 0 ? 65536 : -65536;
      const int ty = std::clamp(static_cast<int>(std::floor(vStart)), cv0, cv1);
      const std::uint8_t* row = t + static_cast<std::size_t>(ty) * tw * 4;
      const int first = iu >> 16;
      if (plainTint && tex->opaque && du > 0 && first >= cu0 && first + count - 1 <= cu1) {
        std::memcpy(d, row + first * 4, static_cast<std::size_t>(count) * 4);  // an opaque picture, one to one
        continue;
      }
      if (du > 0 && first >= cu0 && first + count - 1 <= cu1) {
        if (opaqueDst) RowSpanAny<true>(d, row + first * 4, count, spanTint);
        else RowSpanAny<false>(d, row + first * 4, count, spanTint);
        continue;
      }
      for (int i = 0; i < count; ++i, d += 4, iu += du) {
        const std::uint32_t s = spanTint.Apply(Load(row + std::clamp(iu >> 16, cu0, cu1) * 4));
        if (opaqueDst) BlendOpaque(d, s);
        else Blend(d, s);
      }
      continue;
    }
    // Bilinear, between the four texel centres around the sample point.
    int iu = static_cast<int>(std::floor((uStart - 0.5f) * 65536.0f));
    int iv = static_cast<int>(std::floor((vStart - 0.5f) * 65536.0f));
    const int du = static_cast<int>(std::lround(dudx * 65536.0f)), dv = static_cast<int>(std::lround(dvdx * 65536.0f));
    if (dv == 0) {
      // Not turned: the two texture rows and their weight hold for the whole span.
      const int vy = iv >> 16;
      const std::uint32_t fy = static_cast<std::uint32_t>(iv >> 8) & 255u;
      const std::uint8_t* ra = t + static_cast<std::size_t>(std::clamp(vy, cv0, cv1)) * tw * 4;
      const std::uint8_t* rb = t + static_cast<std::size_t>(std::clamp(vy + 1, cv0, cv1)) * tw * 4;
      for (int i = 0; i < count; ++i, d += 4, iu += du) {
        const int ux = iu >> 16;
        const std::uint32_t fx = static_cast<std::uint32_t>(iu >> 8) & 255u;
        const int xa = std::clamp(ux, cu0, cu1) * 4, xb = std::clamp(ux + 1, cu0, cu1) * 4;
        const std::uint32_t top = Lerp2(Load(ra + xa), Load(ra + xb), fx);
        const std::uint32_t bottom = Lerp2(Load(rb + xa), Load(rb + xb), fx);
        const std::uint32_t sv = spanTint.Apply(Lerp2(top, bottom, fy));
        if (opaqueDst) BlendOpaque(d, sv);
        else Blend(d, sv);
      }
      continue;
    }
    for (int i = 0; i < count; ++i, d += 4, iu += du, iv += dv) {
      const int ux = iu >> 16, vy = iv >> 16;
      const std::uint32_t fx = static_cast<std::uint32_t>(iu >> 8) & 255u, fy = static_cast<std::uint32_t>(iv >> 8) & 255u;
      const int xa = std::clamp(ux, cu0, cu1), xb = std::clamp(ux + 1, cu0, cu1);
      const int ya = std::clamp(vy, cv0, cv1), yb = std::clamp(vy + 1, cv0, cv1);
      const std::uint8_t* ra = t + static_cast<std::size_t>(ya) * tw * 4;
      const std::uint8_t* rb = t + static_cast<std::size_t>(yb) * tw * 4;
      const std::uint32_t p00 = Load(ra + xa * 4), p10 = Load(ra + xb * 4), p01 = Load(rb + xa * 4), p11 = Load(rb + xb * 4);
      const std::uint32_t s = spanTint.Apply(Lerp2(Lerp2(p00, p10, fx), Lerp2(p01, p11, fx), fy));
      if (opaqueDst) BlendOpaque(d, s);
      else Blend(d, s);
    }
  }
}

// ---------------------------------------------------------------- life

Painter::Painter(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
  impl_->frame.assign(static_cast<std::size_t>(impl_->width) * impl_->height * 4, 0);
  for (std::size_t i = 3; i < impl_->frame.size(); i += 4) impl_->frame[i] = 255;
}

Painter::~Painter() = default;

bool Painter::Ok() const { return !impl_->frame.empty(); }
int Painter::Width() const { return impl_->width; }
int Painter::Height() const { return impl_->height; }
const std::uint8_t* Painter::FramePixels() const { return impl_->frame.data(); }

void Painter::BeginFrame() {
  Impl& m = *impl_;
  ++m.frameNo;
  SetTarget(nullptr);
  m.clipPoints.clear();
  m.clipStarts.clear();
  m.clipSigns.clear();
  if (m.frameNo % kSweepEvery != 0) return;
  for (auto it = m.cache.begin(); it != m.cache.end();) {
    const Prepared& p = it->second;
    if (!p.source.Alive() || p.lastUse + kKeepUnused < m.frameNo) it = m.cache.erase(it);
    else ++it;
  }
}

std::size_t Painter::UploadedCount() const { return impl_->cache.size(); }
std::uint64_t Painter::UploadCount() const { return impl_->uploads; }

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
  int w = 0, h = 0;
  std::uint8_t* px = impl_->Pixels(w, h);
  if (!px) return;
  // The frame is always opaque (it is what the window shows); render textures keep the alpha.
  const std::uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), Target() ? ToByte(c.a) : std::uint8_t{255}};
  const std::size_t n = static_cast<std::size_t>(w) * h;
  for (std::size_t i = 0; i < n; ++i) std::memcpy(px + i * 4, v, 4);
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

void Painter::FillPolygon(const Texture* texture, const Vertex2D* vertices, int count, Color tint) {
  Impl& m = *impl_;
  if (count < 3 || tint.a <= 0) return;
  const Prepared* tex = nullptr;
  if (texture) {
    if (texture == m.Target()) {
      Log::Warning(Format("Render texture {0} cannot be drawn into itself", texture->Name()));
      return;
    }
    tex = m.Prepare(texture);
    if (!tex) return;  // empty texture: nothing to show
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
  m.Raster(tex, m.polyA.data(), static_cast<int>(m.polyA.size()), tint);
}

void Painter::DrawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color tint) {
  const float u0 = uv[0], v0 = uv[1], u1 = uv[0] + uv[2], v1 = uv[1] + uv[3];
  Vertex2D v[4] = {{corners[0], {u0, v0}}, {corners[1], {u1, v0}}, {corners[2], {u1, v1}}, {corners[3], {u0, v1}}};
  FillPolygon(texture, v, 4, tint);
}

// ---------------------------------------------------------------- pixels

bool Painter::ReadPixels(std::vector<std::uint8_t>& rgba) {
  int w = 0, h = 0;
  const std::uint8_t* px = impl_->Pixels(w, h);
  if (!px) return false;
  rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
  return true;
}

Color Painter::ReadPixel(int x, int y) {
  int w = 0, h = 0;
  const std::uint8_t* px = impl_->Pixels(w, h);
  if (!px || x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
  const std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Painter::ReadBack(RenderTexture& texture) {
  // A render texture's picture is its own CPU pixels already.
  return texture.Width() > 0 && texture.Height() > 0 &&
         texture.Pixels().size() >= static_cast<std::size_t>(texture.Width()) * texture.Height() * 4;
}

void Painter::ProcessPixels(const std::function<void(std::uint8_t*, int, int)>& pass) {
  int w = 0, h = 0;
  std::uint8_t* px = impl_->Pixels(w, h);
  if (px && pass) pass(px, w, h);
}

bool Painter::SavePng(const std::string& path) {
  Impl& m = *impl_;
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
