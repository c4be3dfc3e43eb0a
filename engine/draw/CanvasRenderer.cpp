/*
 * Walks a tree of objects and turns their enabled images, texts, sprites and quad batches into
 * quads and polygons for a Painter. DrawTree first gathers transforms, group alpha and masks from
 * the ancestors, then DrawNode draws each object before its children, so later siblings land on
 * top. Material effects run on the CPU: textures go through Filter, which caches the processed
 * copy, and plain colours go through FilterColor. EndFrame closes each frame by resetting the draw
 * counter and advancing the clock by which cached copies age.
 */
#include "engine/draw/CanvasRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <set>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/render/QuadBatch.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/PostEffect.h"

namespace engine {

namespace {

// Both values count frames. Removal happens only on a sweep, so a copy last used in frame 10 is
// past its limit after frame 310 but goes in the sweep of frame 360.
constexpr std::uint64_t kSweepEvery = 60;
constexpr std::uint64_t kKeepUnused = 300;
constexpr float kPi = 3.14159265358979323846f;

using LocalPoly = std::array<Vec2, 16>;

float CrossZ(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of poly where side * cross(dir, p - c) >= 0.
int ClipHalfPlane(const LocalPoly& in, int n, LocalPoly& out, Vec2 c, Vec2 dir, float side) {
  // Walks the edges of the polygon, keeping inside corners and adding a point wherever an edge
  // crosses the line. The output must be a different array from the input, which is still being
  // read. An edge can add two points, so the loop stops when fewer than two places remain.
  int m = 0;
  for (int i = 0; i < n && m + 2 <= static_cast<int>(out.size()); ++i) {
    Vec2 a = in[static_cast<std::size_t>(i)], b = in[static_cast<std::size_t>((i + 1) % n)];
    float da = side * CrossZ(dir, a - c), db = side * CrossZ(dir, b - c);
    if (da >= 0) out[static_cast<std::size_t>(m++)] = a;
    // The two distances lie on different sides of zero here, so the divisor cannot be zero. With
    // da = 3 and db = -1 the crossing is 0.75 of the way from a to b.
    if ((da >= 0) != (db >= 0)) out[static_cast<std::size_t>(m++)] = a + (b - a) * (da / (da - db));
  }
  return m;
}

// Folds v into h in an order-dependent way, so the same values in another order give a different
// hash.
std::size_t Mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Fingerprint of the shader name and the numeric parameters, by which Filter notices that a
// material was edited in place. Floats are hashed by bit pattern, so even the smallest change
// counts.
std::size_t MaterialParams(const Material& m) {
  std::size_t h = std::hash<std::string>{}(m.Shader());
  for (auto& [k, v] : m.Floats()) h = Mix(Mix(h, std::hash<std::string>{}(k)), std::bit_cast<std::uint32_t>(v));
  auto color = [&h](const std::map<std::string, Color>& map) {
    for (auto& [k, c] : map) {
      h = Mix(h, std::hash<std::string>{}(k));
      for (float f : {c.r, c.g, c.b, c.a}) h = Mix(h, std::bit_cast<std::uint32_t>(f));
    }
  };
  color(m.Colors());
  color(m.Vectors());
  return h;
}

// Shaders without a pass that were reported in this run; the next run
// reports them again.
std::set<std::string> g_missingPassReported;

// The variable exists only so that its initialiser registers the reset.
[[maybe_unused]] const bool kReportsEndWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { g_missingPassReported.clear(); });

// A null material is silently treated as having no pass. The set is keyed by shader, so of several
// materials sharing an unknown shader only the first one met is named in the log.
bool HasPass(const Material* m) {
  if (!m) return false;
  if (PostEffects::Find(m->Shader())) return true;
  if (g_missingPassReported.insert(m->Shader()).second)
    Log::Warning(Format("Material {0}: no pass for shader \"{1}\"; drawn without it", m->Name(), m->Shader()));
  return false;
}

// Shadow and Outline components on the object, enabled, in component order.
template <typename F>
void ForEachEffect(const GameObject& o, F&& fn) {
  // The walk goes from the last component to the first. Effects are painted in that order, so the
  // one listed first ends up on top of the others.
  const auto& comps = o.Components();
  for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
    auto* s = dynamic_cast<const Shadow*>(it->get());
    if (s && s->Enabled()) fn(*s);
  }
}

template <typename F>
void EffectOffsets(const Shadow& s, F&& fn) {
  // A plain shadow is one copy at the given distance; an outline is four copies at the diagonals.
  // A distance of (2, -2) yields (2, -2), (2, 2), (-2, -2) and (-2, 2).
  Vec2 d = s.EffectDistance();
  if (!s.IsOutline()) {
    fn(d);
    return;
  }
  fn({d.x, d.y});
  fn({d.x, -d.y});
  fn({-d.x, d.y});
  fn({-d.x, -d.y});
}

Color EffectColor(const Shadow& s, float graphicAlpha, float groupAlpha) {
  Color c = s.EffectColor();
  if (s.UseGraphicAlpha()) c.a *= graphicAlpha;
  c.a *= groupAlpha;
  return c;
}

}  // namespace

// One cached result of running a material over a texture. The version and the parameter hash
// record the inputs its pixels were made from, and the two references let EndFrame drop the entry
// once either object is gone.
struct CanvasRenderer::Filtered {
  Ref<Texture> source;
  Ref<Material> material;
  std::uint64_t version = 0;
  std::size_t params = 0;
  std::uint64_t lastUse = 0;
  std::shared_ptr<Texture> texture;
};

CanvasRenderer::CanvasRenderer(Painter& painter, TextRenderer& text) : painter_(painter), text_(text) {}
// Defined here because the cache holds unique_ptrs to Filtered, which is a complete type only in
// this file.
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::EndFrame() {
  drawn_ = 0;
  if (++frame_ % kSweepEvery != 0) return;
  for (auto it = filtered_.begin(); it != filtered_.end();) {
    const Filtered& f = *it->second;
    // erase returns the next iterator, so the loop advances by itself only when an entry is kept.
    if (!f.source.Alive() || !f.material.Alive() || f.lastUse + kKeepUnused < frame_) it = filtered_.erase(it);
    else ++it;
  }
}

// ---------------------------------------------------------------- traversal

void CanvasRenderer::DrawTree(const GameObject& start, const Mat2D& view, const Affine& base) {
  if (!start.ActiveInHierarchy()) return;
  view_ = view;
  start_ = &start;
  chain_.clear();
  // The chain is filled from the nearest parent upwards and read backwards below, because
  // matrices, alpha and clips must be applied from the outermost ancestor inwards.
  for (const GameObject* p = start.Parent(); p; p = p->Parent()) chain_.push_back(p);
  Affine world = base;
  float alpha = 1;
  // The ancestors may push any number of masks; remembering the depth lets the loop after DrawNode
  // pop exactly those and leave the caller's clips in place.
  std::size_t clips = painter_.ClipDepth();
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    const GameObject& a = **it;
    world = world * CanvasLocalMatrix(a);
    // Ancestors contribute only their group alpha and masks; their graphics are not drawn.
    for (auto& c : a.Components()) {
      auto* cc = dynamic_cast<const CanvasComponent*>(c.get());
      if (!cc || !cc->Enabled()) continue;
      if (cc->CanvasRoles() & CanvasComponent::kGroup) {
        // The cast relies on the role flag being set only by CanvasGroup. A group that ignores its
        // parents restarts the product: 0.8 inside 0.5 gives 0.8 instead of 0.4.
        auto* g = static_cast<const CanvasGroup*>(cc);
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
      }
      if (cc->CanvasRoles() & CanvasComponent::kMask) PushMask(a, view_ * Mat2D::FromAffine(world));
    }
  }
  DrawNode(start, world, alpha);
  while (painter_.ClipDepth() > clips) painter_.PopClip();
  start_ = nullptr;
}

void CanvasRenderer::DrawNode(const GameObject& o, const Affine& parentWorld, float alpha) {
  if (!o.ActiveSelf()) return;
  // A skipped object hides its whole subtree, except when it is the start of this call. That
  // allows it to be left out of one tree and drawn by a DrawTree call of its own.
  if (&o != start_ && skip_ && skip_->count(&o)) return;
  const Affine world = parentWorld * CanvasLocalMatrix(o);
  const Mat2D m = view_ * Mat2D::FromAffine(world);
  bool masked = false;
  const auto& comps = o.Components();
  // Groups first: a group also fades the graphics on its own object.
  for (auto& c : comps) {
    // The alpha parameter is a copy, so a group's change reaches this object and its descendants
    // but not its siblings.
    auto* cc = dynamic_cast<const CanvasComponent*>(c.get());
    if (cc && cc->Enabled() && (cc->CanvasRoles() & CanvasComponent::kGroup)) {
      auto* g = static_cast<const CanvasGroup*>(cc);
      alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
    }
  }
  for (auto& c : comps) {
    const Component* comp = c.get();
    if (!comp->Enabled()) continue;
    if (auto* cc = dynamic_cast<const CanvasComponent*>(comp)) {
      const std::uint8_t roles = cc->CanvasRoles();
      if (roles & CanvasComponent::kGraphic) {
        if (auto* img = dynamic_cast<const Image*>(cc)) DrawImage(*img, o, m, alpha);
        else if (auto* raw = dynamic_cast<const RawImage*>(cc)) DrawRawImage(*raw, o, m, alpha);
        else if (auto* text = dynamic_cast<const Text*>(cc)) DrawText(*text, o, m, alpha);
      }
      // The mask is only noted here and pushed after the loop, so it clips the children and not
      // the object's own graphics. Several masks on one object share a single clip.
      if ((roles & CanvasComponent::kMask) && !masked) masked = true;
    } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(comp)) {
      DrawSprite(*sr, m);
    } else if (auto* batch = dynamic_cast<const QuadBatch*>(comp)) {
      DrawBatch(*batch, m, alpha);
    }
  }
  if (masked) PushMask(o, m);
  // Child order is paint order. The clip must stay in place for the whole loop and be popped once
  // after it.
  for (std::size_t i = 0, n = o.ChildCount(); i < n; ++i) DrawNode(*o.Child(i), world, alpha);
  if (masked) painter_.PopClip();
}

void CanvasRenderer::PushMask(const GameObject& o, const Mat2D& m) {
  Rect r = o.LocalRect();
  // Transforming all four corners keeps the clip exact for a rotated or skewed object, where a
  // bounding box would let too much through.
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.x, r.yMax()})};
  painter_.PushClip(p, 4);
}

// ---------------------------------------------------------------- shapes

void CanvasRenderer::DrawLocalRect(const Texture* tex, const Mat2D& m, Rect r, const float uv[4], Color c) {
  // Only a size of exactly zero is rejected; a negative width or height goes on to the painter as
  // a mirrored quad.
  if (r.width == 0 || r.height == 0 || c.a <= 0) return;
  // Local y grows upwards while texture rows grow downwards, so the corners start at yMax to match
  // the uv rect, given as left, top, width and height.
  Vec2 corners[4] = {m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y}),
                     m.Apply({r.x, r.y})};
  painter_.DrawQuad(tex, corners, uv, c);
}

void CanvasRenderer::FillLocal(const Texture* tex, const Mat2D& m, const Vec2* pts, int n, Vec2 uvOrigin, Vec2 uvX,
                               Vec2 uvY, Color c) {
  // Fewer than three points enclose no area, which is how wedges that were clipped away completely
  // end here.
  if (n < 3 || c.a <= 0) return;
  std::array<Vertex2D, 16> v;
  n = std::min(n, static_cast<int>(v.size()));
  for (int i = 0; i < n; ++i) {
    Vec2 p = pts[i];
    // The uv follows from the untransformed local point, so the picture stays attached to the
    // shape whatever the matrix does.
    v[static_cast<std::size_t>(i)] = {m.Apply(p), uvOrigin + uvX * p.x + uvY * p.y};
  }
  painter_.FillPolygon(tex, v.data(), n, c);
}

// ---------------------------------------------------------------- materials

const Texture* CanvasRenderer::Filter(const Texture* tex, const Material* material) {
  // Callers can pass any texture and material: without a usable pass the original texture comes
  // back unchanged.
  if (!tex || !HasPass(material)) return tex;
  const std::uint64_t key = Mix(tex->InstanceId(), material->InstanceId() * 0x100000001b3ull);
  std::unique_ptr<Filtered>& slot = filtered_[key];
  if (!slot) slot = std::make_unique<Filtered>();
  Filtered& f = *slot;
  const std::size_t params = MaterialParams(*material);
  // Set before the cache test, so that hits as well as rebuilt entries count as used in this
  // frame.
  f.lastUse = frame_;
  // The key is only a hash, so the slot's actual texture and material are compared too. A changed
  // texture version or parameter hash also forces a rebuild.
  if (f.texture && f.source.Get() == tex && f.material.Get() == material && f.version == tex->Version() &&
      f.params == params)
    return f.texture.get();
  // Ref takes a non-const pointer; the source and the material are only read here.
  f.source = Ref<Texture>(const_cast<Texture*>(tex));
  f.material = Ref<Material>(const_cast<Material*>(material));
  f.version = tex->Version();
  f.params = params;
  if (!f.texture) f.texture = std::make_shared<Texture>();
  f.texture->SetName(tex->Name() + "+" + material->Shader());
  if (f.texture->Width() != tex->Width() || f.texture->Height() != tex->Height())
    f.texture->Resize(tex->Width(), tex->Height());
  auto& px = f.texture->MutablePixels();
  // Each rebuild starts from the source pixels, so an effect is never applied on top of its own
  // earlier result.
  px = tex->Pixels();
  PostEffects::Apply(*material, px.data(), tex->Width(), tex->Height());
  return f.texture.get();
}

// Runs the pass over a single pixel, so that a shape without a texture gets the same colour change
// as a textured one. The result is quantised to bytes: 0.5 becomes 128 and returns as about 0.502.
// The original alpha is returned, whatever the pass wrote there.
Color CanvasRenderer::FilterColor(Color c, const Material* material) {
  if (!HasPass(material)) return c;
  auto byte = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  std::uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  PostEffects::Apply(*material, px, 1, 1);
  return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, c.a};
}

// ---------------------------------------------------------------- widgets

void CanvasRenderer::DrawImage(const Image& img, const GameObject& o, const Mat2D& m, float alpha) {
  const Rect r = o.LocalRect();
  // Besides skipping what would be invisible, the size test protects the divisions by width and
  // height further down.
  if (r.width == 0 || r.height == 0 || std::fabs(m.Determinant()) < 1e-9f) return;
  Color color = img.DrawColor();
  color.a *= alpha;
  const std::shared_ptr<Sprite>& sprite = img.ActiveSprite();
  const Texture* tex = nullptr;
  float uv[4] = {0, 0, 1, 1};
  if (sprite) {
    tex = sprite->texture.get();
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return;
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    // Pixel positions become fractions of the texture: x = 64 in a texture 256 wide gives 0.25.
    uv[0] = sprite->x / tw;
    uv[1] = sprite->y / th;
    uv[2] = sprite->width / tw;
    uv[3] = sprite->height / th;
  }
  // With a texture the pass changes the texels and the colour remains a tint; without one the
  // colour itself is what has to be filtered.
  if (const Material* mat = img.GetMaterial().get()) {
    if (tex) tex = Filter(tex, mat);
    else color = FilterColor(color, mat);
  }
  // Counted before the fill test, so an image with a fill amount of 0 still adds to the counter.
  ++drawn_;

  const bool filled = img.Type() == ImageType::Filled;
  const float f = filled ? img.FillAmount() : 1.0f;
  if (f <= 0) return;
  Rect part = r;
  float puv[4] = {uv[0], uv[1], uv[2], uv[3]};
  bool radial = false;
  if (filled && f < 1) {
    // Linear fills shrink the rect and the uv range together, so the picture is cropped and not
    // squeezed. At 0.25 of a 200 wide rect with origin 1, the part starts 150 to the right, is 50
    // wide and shows the last quarter of the texture.
    switch (img.GetFillMethod()) {
      case FillMethod::Horizontal:
        part.width = r.width * f;
        puv[2] = uv[2] * f;
        if (img.FillOrigin() == 1) {
          part.x = r.x + r.width * (1 - f);
          puv[0] = uv[0] + uv[2] * (1 - f);
        }
        break;
      // Because the two vertical axes oppose each other, a fill from the top moves the rect and a
      // fill from the bottom moves the uv start, never both.
      case FillMethod::Vertical:
        part.height = r.height * f;
        puv[3] = uv[3] * f;
        if (img.FillOrigin() == 1) part.y = r.y + r.height * (1 - f);  // top: the texture's top rows
        else puv[1] = uv[1] + uv[3] * (1 - f);                          // bottom: its bottom rows
        break;
      case FillMethod::Radial360:
        radial = true;
        break;
    }
  }

  // uv as an affine function of local position, for polygons.
  const Vec2 uvX{uv[2] / r.width, 0}, uvY{0, -uv[3] / r.height};
  // The origin is solved so that the rect's top-left corner maps to (uv[0], uv[1]); going down by
  // the full height then adds uv[3].
  const Vec2 uvO{uv[0] - r.x * uvX.x, uv[1] - r.yMax() * uvY.y};
  // Draws the whole image at a local offset, used for each effect copy and finally for the image
  // itself. The offset is applied inside the matrix, so it turns and scales with the object.
  auto shape = [&](Vec2 off, Color c) {
    const Mat2D mm = m * Mat2D::Translate(off.x, off.y);
    if (!radial) {
      DrawLocalRect(tex, mm, part, puv, c);
      return;
    }
    // The sweep, cut into wedges of at most 90 degrees (each convex with the rect).
    static const float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kOriginAngle[std::clamp(img.FillOrigin(), 0, 3)];
    const float dirSign = img.FillClockwise() ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const LocalPoly rectPoly = {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}};
    // A fill of 0.6 is a sweep of 216 degrees, drawn as 0 to 90, 90 to 180 and 180 to 216. Two
    // half planes can only cut out an angle below 180 degrees, so a larger sweep could not be
    // clipped in one piece.
    for (float done = 0; done < sweep; done += 90) {
      float a0 = (start + dirSign * done) * kPi / 180;
      float a1 = (start + dirSign * std::min(done + 90, sweep)) * kPi / 180;
      if (dirSign < 0) std::swap(a0, a1);  // counter-clockwise from a0 to a1
      LocalPoly p1, p2;
      // The first cut keeps what lies to the left of the ray at a0, the second what lies to the
      // right of the ray at a1; together they leave the wedge between them.
      int n = ClipHalfPlane(rectPoly, 4, p1, centre, {std::cos(a0), std::sin(a0)}, 1);
      n = ClipHalfPlane(p1, n, p2, centre, {std::cos(a1), std::sin(a1)}, -1);
      FillLocal(tex, mm, p2.data(), n, uvO, uvX, uvY, c);
    }
  };
  // Effects go first so that they lie behind the image. The image's own alpha is passed because
  // color.a already contains the group's.
  ForEachEffect(o, [&](const Shadow& s) {
    Color ec = EffectColor(s, img.DrawColor().a, alpha);
    EffectOffsets(s, [&](Vec2 d) { shape(d, ec); });
  });
  shape({0, 0}, color);
}

void CanvasRenderer::DrawRawImage(const RawImage& img, const GameObject& o, const Mat2D& m, float alpha) {
  const Rect r = o.LocalRect();
  if (r.width == 0 || r.height == 0 || std::fabs(m.Determinant()) < 1e-9f) return;
  Color color = img.DrawColor();
  color.a *= alpha;
  const Texture* tex = img.GetTexture().get();
  if (tex && (tex->Width() <= 0 || tex->Height() <= 0)) return;
  if (const Material* mat = img.GetMaterial().get()) {
    if (tex) tex = Filter(tex, mat);
    else color = FilterColor(color, mat);
  }
  ++drawn_;
  // The uv rect's origin is the texture's bottom-left; the painter's is its top-left.
  const Rect u = img.UvRect();
  // The vertical start is turned over: a rect with y = 0 and height 0.25, the bottom quarter,
  // starts at 0.75 from the top.
  const float uv[4] = {u.x, 1 - u.y - u.height, u.width, u.height};
  ForEachEffect(o, [&](const Shadow& s) {
    Color ec = EffectColor(s, img.DrawColor().a, alpha);
    EffectOffsets(s, [&](Vec2 d) { DrawLocalRect(tex, m * Mat2D::Translate(d.x, d.y), r, uv, ec); });
  });
  DrawLocalRect(tex, m, r, uv, color);
}

void CanvasRenderer::DrawText(const Text& text, const GameObject& o, const Mat2D& m, float alpha) {
  if (text.GetText().empty() || std::fabs(m.Determinant()) < 1e-9f) return;
  const TextLayout& layout = text.Layout();
  if (layout.lines.empty()) return;
  const Font* font = text.GetFont().get();
  const Material* mat = text.GetMaterial().get();
  ++drawn_;
  static const float kWhole[4] = {0, 0, 1, 1};
  // pass: the effect drawn (null: the text itself)
  auto draw = [&](const Shadow* effect) {
    for (const TextLayoutLine& line : layout.lines) {
      float maxAscent = 0;
      // The tallest run decides where the line's common baseline lies.
      for (const TextLayoutRun& run : line.runs) maxAscent = std::max(maxAscent, text_.Ascent(font, run.size));
      for (const TextLayoutRun& run : line.runs) {
        if (run.text.empty()) continue;
        std::shared_ptr<Texture> pic = text_.Render(font, run.size, run.style, run.text);
        if (!pic) continue;
        // Shorter runs are lowered so that all baselines meet: with ascents of 40 and 20, the
        // smaller run starts 20 below the line's top.
        const float top = line.top - (maxAscent - text_.Ascent(font, run.size));
        const float w = static_cast<float>(pic->Width()), h = static_cast<float>(pic->Height());
        // A Rect is placed by its bottom edge, hence top - h. One pixel of the rendered run covers
        // one local unit.
        const Rect rr{run.x, top - h, w, h};
        if (!effect) {
          // The run's colour goes through the material, while the rendered glyph picture is used
          // as it is.
          Color c = mat ? FilterColor(run.color, mat) : run.color;
          c.a *= alpha;
          DrawLocalRect(pic.get(), m, rr, kWhole, c);
        } else {
          Color ec = EffectColor(*effect, run.color.a, alpha);
          EffectOffsets(*effect, [&](Vec2 d) { DrawLocalRect(pic.get(), m * Mat2D::Translate(d.x, d.y), rr, kWhole, ec); });
        }
      }
    }
  };
  // Each effect covers all lines before the text is drawn, so the shadow of one run cannot fall on
  // the letters of another.
  ForEachEffect(o, [&](const Shadow& s) { draw(&s); });
  draw(nullptr);
}

void CanvasRenderer::DrawSprite(const SpriteRenderer& sr, const Mat2D& m) {
  const std::shared_ptr<Sprite>& sprite = sr.GetSprite();
  if (!sprite || !sprite->texture || std::fabs(m.Determinant()) < 1e-12f) return;
  const Texture* tex = sprite->texture.get();
  if (tex->Width() <= 0 || tex->Height() <= 0) return;
  // Converts pixels to world units, with 100 pixels per unit when the sprite gives no positive
  // value. A sprite 200 pixels wide is then 2 units wide, and a pivot of 0.5 puts its left edge at
  // -1.
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
  const float w = sprite->width / ppu, h = sprite->height / ppu;
  const Rect r{-sprite->pivot.x * w, -sprite->pivot.y * h, w, h};
  const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
  float uv[4] = {sprite->x / tw, sprite->y / th, sprite->width / tw, sprite->height / th};
  // Flipping starts at the far edge and walks back: a start of 0.25 and width of 0.5 become 0.75
  // and -0.5. The rect stays put, so the picture mirrors within it and not around the pivot.
  if (sr.FlipX()) {
    uv[0] += uv[2];
    uv[2] = -uv[2];
  }
  if (sr.FlipY()) {
    uv[1] += uv[3];
    uv[3] = -uv[3];
  }
  Color color = sr.GetColor();
  if (const Material* mat = sr.GetMaterial().get()) tex = Filter(tex, mat);
  ++drawn_;
  DrawLocalRect(tex, m, r, uv, color);
}

void CanvasRenderer::DrawBatch(const QuadBatch& batch, const Mat2D& local, float alpha) {
  const std::vector<BatchQuad>& quads = batch.Quads();
  if (quads.empty() || alpha <= 0 || !batch.RendererEnabled()) return;
  // World-space quads already hold world positions, so only the view is applied; the others also
  // follow the object's transform.
  const Mat2D& m = batch.WorldSpace() ? view_ : local;
  if (std::fabs(m.Determinant()) < 1e-12f) return;
  const Sprite* sprite = batch.BatchSprite();
  // Without a usable sprite texture the quads are drawn as plain colour, unless the material
  // supplies a texture below.
  const Texture* tex = sprite && sprite->texture && sprite->texture->Width() > 0 && sprite->texture->Height() > 0
                           ? sprite->texture.get()
                           : nullptr;
  float uv[4] = {0, 0, 1, 1};
  if (tex) {
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    uv[0] = sprite->x / tw;
    uv[1] = sprite->y / th;
    uv[2] = sprite->width / tw;
    uv[3] = sprite->height / th;
  }
  Color tint = Color::White();
  if (const Material* mat = batch.SharedMaterial().get()) {
    // A usable material texture replaces the sprite's, and its offset and scale replace the
    // sprite's uv rect entirely.
    const MaterialTexture* main = mat->GetTexture("_MainTex");
    if (main && main->texture && main->texture->Width() > 0 && main->texture->Height() > 0) {
      tex = main->texture.get();
      uv[0] = main->offset.x;
      uv[1] = main->offset.y;
      uv[2] = main->scale.x;
      uv[3] = main->scale.y;
    }
    const auto& colors = mat->Colors();
    // _TintColor takes precedence; _Color is consulted only when it is absent, and white leaves
    // the quad colours unchanged.
    if (auto it = colors.find("_TintColor"); it != colors.end()) tint = it->second;
    else if (auto c = colors.find("_Color"); c != colors.end()) tint = c->second;
    if (tex) tex = Filter(tex, mat);
  }
  for (const BatchQuad& q : quads) {
    Color c{q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * tint.a};
    c.a *= alpha;
    if (c.a <= 0 || q.halfSize.x <= 0 || q.halfSize.y <= 0) continue;
    const float rad = q.rotation * 3.14159265f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // The half extents are rotated once and the corners are sums of them. At 90 degrees ax becomes
    // (0, halfSize.x) and ay becomes (-halfSize.y, 0).
    const Vec2 ax{cs * q.halfSize.x, sn * q.halfSize.x};   // local x axis, scaled
    const Vec2 ay{-sn * q.halfSize.y, cs * q.halfSize.y};  // local y axis, scaled
    // Top-left, top-right, bottom-right, bottom-left (y up), as DrawLocalRect.
    Vec2 corners[4] = {m.Apply({q.center.x - ax.x + ay.x, q.center.y - ax.y + ay.y}),
                       m.Apply({q.center.x + ax.x + ay.x, q.center.y + ax.y + ay.y}),
                       m.Apply({q.center.x + ax.x - ay.x, q.center.y + ax.y - ay.y}),
                       m.Apply({q.center.x - ax.x - ay.x, q.center.y - ax.y - ay.y})};
    // A batch counts each quad it draws, whereas the other draw methods count once per component.
    ++drawn_;
    painter_.DrawQuad(tex, corners, uv, c);
  }
}

}  // namespace engine
