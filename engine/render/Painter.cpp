#include "engine/render/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/PainterImpl.h"

namespace engine {

namespace {

constexpr std::uint64_t kSweepEvery = 60;    // frames between cache sweeps
constexpr std::uint64_t kKeepUnused = 300;   // frames an unused upload survives

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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

}  // namespace

// ---------------------------------------------------------------- cache

void Painter::Impl::Release(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
}

Painter::Impl::Entry* Painter::Impl::TargetEntry(RenderTexture* rt) {
  Entry& e = cache[rt->InstanceId()];
  e.lastUse = frameNo;
  if (e.texture && e.width == rt->Width() && e.height == rt->Height()) return &e;
  Release(e);
  e.source = Ref<Texture>(rt);
  e.isTarget = true;
  e.width = rt->Width();
  e.height = rt->Height();
  if (e.width <= 0 || e.height <= 0) return nullptr;
  e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, e.width, e.height);
  if (!e.texture) {
    Log::Error(Format("Render texture {0} ({1}x{2}): {3}", rt->Name(), e.width, e.height, SDL_GetError()));
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  // A new render texture starts clear.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, e.texture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  return &e;
}

SDL_Texture* Painter::Impl::Lookup(const Texture* t) {
  if (!t) return nullptr;
  if (auto* rt = dynamic_cast<RenderTexture*>(const_cast<Texture*>(t))) {
    Entry* e = TargetEntry(rt);
    return e ? e->texture : nullptr;
  }
  const int w = t->Width(), h = t->Height();
  if (w <= 0 || h <= 0 || t->Pixels().size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
  Entry& e = cache[t->InstanceId()];
  e.lastUse = frameNo;
  if (e.texture && e.version == t->Version()) return e.texture;
  if (e.texture && (e.width != w || e.height != h)) Release(e);
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) {
      Log::Error(Format("Texture {0} ({1}x{2}) upload: {3}", t->Name(), w, h, SDL_GetError()));
      cache.erase(t->InstanceId());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.width = w;
    e.height = h;
    e.source = Ref<Texture>(const_cast<Texture*>(t));
  }
  // Stored in the frame's own format so blending takes SDL's fast path.
  convert.resize(static_cast<std::size_t>(w) * h * 4);
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, t->Pixels().data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                    convert.data(), w * 4);
  SDL_UpdateTexture(e.texture, nullptr, convert.data(), w * 4);
  e.version = t->Version();
  ++uploads;
  return e.texture;
}

// ---------------------------------------------------------------- life

Painter::Painter(int width, int height) : impl_(std::make_unique<Impl>()) {
  width = std::max(1, width);
  height = std::max(1, height);
  impl_->frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl_->frame) {
    Log::Error(Format("Painter: cannot make a {0}x{1} frame: {2}", width, height, SDL_GetError()));
    return;
  }
  impl_->renderer = SDL_CreateSoftwareRenderer(impl_->frame);
  if (!impl_->renderer) {
    Log::Error(Format("Painter: no software renderer: {0}", SDL_GetError()));
    return;
  }
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
}

Painter::~Painter() {
  for (auto& [id, e] : impl_->cache) impl_->Release(e);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->frame) SDL_FreeSurface(impl_->frame);
}

bool Painter::Ok() const { return impl_->renderer != nullptr; }
int Painter::Width() const { return impl_->frame ? impl_->frame->w : 0; }
int Painter::Height() const { return impl_->frame ? impl_->frame->h : 0; }

void Painter::BeginFrame() {
  Impl& m = *impl_;
  ++m.frameNo;
  SetTarget(nullptr);
  m.clipPoints.clear();
  m.clipStarts.clear();
  m.clipSigns.clear();
  if (m.frameNo % kSweepEvery != 0) return;
  for (auto it = m.cache.begin(); it != m.cache.end();) {
    Impl::Entry& e = it->second;
    bool dead = !e.source.Alive();
    bool stale = !e.isTarget && e.lastUse + kKeepUnused < m.frameNo;
    if (dead || stale) {
      m.Release(e);
      it = m.cache.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t Painter::UploadedCount() const { return impl_->cache.size(); }
std::uint64_t Painter::UploadCount() const { return impl_->uploads; }

// ---------------------------------------------------------------- targets

void Painter::SetTarget(RenderTexture* target) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  SDL_Texture* tex = nullptr;
  if (target) {
    Impl::Entry* e = m.TargetEntry(target);
    if (!e) target = nullptr;
    else tex = e->texture;
  }
  SDL_SetRenderTarget(m.renderer, tex);
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  m.target = target;
  m.targetRef = Ref<Texture>(target);
}

RenderTexture* Painter::Target() const { return impl_->targetRef.Alive() ? impl_->target : nullptr; }
int Painter::TargetWidth() const { return Target() ? impl_->target->Width() : Width(); }
int Painter::TargetHeight() const { return Target() ? impl_->target->Height() : Height(); }

void Painter::Clear(Color c) {
  if (!impl_->renderer) return;
  SDL_SetRenderDrawColor(impl_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(impl_->renderer);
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
  if (!m.renderer || count < 3 || tint.a <= 0) return;
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = m.Lookup(texture);
    if (!tex) return;  // empty or failed texture: nothing to show
  }
  m.polyA.assign(vertices, vertices + count);
  for (std::size_t c = 0; c < m.clipStarts.size(); ++c) {
    float sign = m.clipSigns[c];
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
  const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  m.sdlVertices.clear();
  for (const Vertex2D& v : m.polyA) m.sdlVertices.push_back({{v.pos.x, v.pos.y}, color, {v.uv.x, v.uv.y}});
  m.indices.clear();
  for (int i = 1; i + 1 < static_cast<int>(m.polyA.size()); ++i) {
    m.indices.push_back(0);
    m.indices.push_back(i);
    m.indices.push_back(i + 1);
  }
  if (SDL_RenderGeometry(m.renderer, tex, m.sdlVertices.data(), static_cast<int>(m.sdlVertices.size()),
                         m.indices.data(), static_cast<int>(m.indices.size())) != 0) {
    Log::Warning(Format("Painter: geometry failed: {0}", SDL_GetError()));
  }
}

void Painter::DrawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color tint) {
  const float u0 = uv[0], v0 = uv[1], u1 = uv[0] + uv[2], v1 = uv[1] + uv[3];
  Vertex2D v[4] = {{corners[0], {u0, v0}}, {corners[1], {u1, v0}}, {corners[2], {u1, v1}}, {corners[3], {u0, v1}}};
  FillPolygon(texture, v, 4, tint);
}

// ---------------------------------------------------------------- pixels

bool Painter::ReadPixels(std::vector<std::uint8_t>& rgba) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  const int w = TargetWidth(), h = TargetHeight();
  rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
    Log::Error(Format("Painter: read pixels: {0}", SDL_GetError()));
    return false;
  }
  return true;
}

Color Painter::ReadPixel(int x, int y) {
  Impl& m = *impl_;
  if (!m.renderer || x < 0 || y < 0 || x >= TargetWidth() || y >= TargetHeight()) return Color::Clear();
  std::uint8_t p[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(m.renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) return Color::Clear();
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Painter::ReadBack(RenderTexture& texture) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  RenderTexture* previous = Target();
  SetTarget(&texture);
  bool ok = Target() == &texture;
  if (ok) {
    std::vector<std::uint8_t>& px = texture.MutablePixels();
    px.resize(static_cast<std::size_t>(texture.Width()) * texture.Height() * 4);
    ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), texture.Width() * 4) == 0;
  }
  SetTarget(previous);
  return ok;
}

void Painter::ProcessPixels(const std::function<void(std::uint8_t*, int, int)>& pass) {
  Impl& m = *impl_;
  if (!m.renderer || !pass) return;
  if (!ReadPixels(m.pixels)) return;
  const int w = TargetWidth(), h = TargetHeight();
  pass(m.pixels.data(), w, h);
  if (RenderTexture* rt = Target()) {
    m.convert.resize(m.pixels.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, m.pixels.data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                      m.convert.data(), w * 4);
    Impl::Entry* e = m.TargetEntry(rt);
    if (e) SDL_UpdateTexture(e->texture, nullptr, m.convert.data(), w * 4);
  } else {
    SDL_RenderFlush(m.renderer);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, m.pixels.data(), w * 4, m.frame->format->format,
                      m.frame->pixels, m.frame->pitch);
  }
}

bool Painter::SavePng(const std::string& path) {
  Impl& m = *impl_;
  if (!m.renderer) return false;
  SDL_RenderFlush(m.renderer);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(m.frame, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    Log::Error(Format("Screenshot {0}: {1}", path, SDL_GetError()));
    return false;
  }
  bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
  if (!ok) Log::Error(Format("Screenshot {0}: {1}", path, IMG_GetError()));
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace engine
