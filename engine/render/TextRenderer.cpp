/*
 * Measures and draws runs of text with SDL_ttf, keeping open fonts and finished pictures between
 * calls. A request first resolves its font asset to one that has bytes (its own, else the default,
 * else a system font), then gets an open SDL_ttf font for those bytes, size and style. Metrics are
 * read from that font; pictures go through a second cache under the same key and are aged by a
 * frame counter that EndFrame advances. One shared instance is emptied at each run's end through a
 * file-level pointer.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr std::uint64_t kSweepEvery = 60;
constexpr std::uint64_t kKeepUnused = 300;

// Fonts tried, in order, for texts without a font asset.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// A system font file mapped read-only, so only the pages the font library
// reads become resident (a CJK collection is megabytes, a title's text a few
// of its glyphs); read whole where it cannot be mapped. Null when the file
// cannot be opened or is empty.
std::shared_ptr<const FontBytes> FontFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  // A private mapping outlives its descriptor, so the file can be closed at once, whether or not
  // the mapping succeeded.
  void* m = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (m != MAP_FAILED) {
    // The deleter captures the size because munmap needs the length as well as the address. The
    // pages stay mapped for as long as the FontBytes holds this owner.
    std::shared_ptr<const void> owner(m, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
    return std::make_shared<const FontBytes>(std::string_view(static_cast<const char*>(m), size), std::move(owner));
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return nullptr;
  return std::make_shared<const FontBytes>(std::move(bytes));
}

// The shared renderer, once it has been made; the end of a run resets it
// without making one.
TextRenderer* g_shared = nullptr;

// Registered during static initialisation. It goes through the pointer and not Shared(), which
// would create a renderer and start SDL_ttf in a run that drew no text.
[[maybe_unused]] const bool kSharedEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) {
  if (g_shared) g_shared->Reset();
});

// With is_transparent and equal_to<>, a cache lookup takes a string_view directly; a std::string
// is built only when a new run is inserted.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// Both maps are keyed by the address of the font bytes. Render opens the font before it touches
// the pictures, and the OpenFont entry holds the bytes until Reset or destruction, so an address
// in use as a key cannot be reused by another font.
struct TextRenderer::Impl {
  using FontKey = std::tuple<const void*, int, unsigned>;  // bytes, size, style
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::shared_ptr<const FontBytes> bytes;  // kept alive while open
  };
  struct Picture {
    std::shared_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
  };
  using Pictures = std::unordered_map<std::string, Picture, StringHash, std::equal_to<>>;

  bool ttf = false;
  std::shared_ptr<const Font> defaultFont;  // set by SetDefaultFont
  std::shared_ptr<const Font> systemFont;   // found on the machine, once
  bool systemSearched = false;
  std::map<FontKey, OpenFont> fonts;
  std::map<FontKey, Pictures> pictures;
  // Holds two kinds of address: a Font without data (from Resolve) and the bytes of a font that
  // failed to open (from Get).
  std::set<const void*> reported;  // fonts whose failure was logged
  std::string scratch;
  std::uint64_t frame = 0;
  std::uint64_t renders = 0;

  const Font* Resolve(const Font* f) {
    if (f && f->bytes && !f->bytes->empty()) return f;
    if (f && !reported.count(f)) {
      reported.insert(f);
      Log::Warning(Format("Font {0} has no data; the default font stands in", f->name));
    }
    if (defaultFont) return defaultFont.get();
    // The search runs once even when it finds nothing, so neither the file probing nor the error
    // is repeated for each text. Reset leaves this flag and the found font alone.
    if (!systemSearched) {
      systemSearched = true;
      for (const char* path : kSystemFonts) {
        auto bytes = FontFile(path);
        if (!bytes) continue;
        auto font = std::make_shared<Font>();
        font->name = path;
        font->bytes = std::move(bytes);
        systemFont = std::move(font);
        break;
      }
      if (!systemFont) Log::Error("No default font: install fonts-wqy-microhei or set one");
    }
    return systemFont.get();
  }

  TTF_Font* Get(const Font* asset, int size, unsigned style) {
    if (!ttf) return nullptr;
    const Font* f = Resolve(asset);
    if (!f) return nullptr;
    // Sizes outside 1..512 share the entry of the nearest limit: 0 opens as 1, 900 as 512. Render
    // must clamp the same way for its picture key to match.
    size = std::clamp(size, 1, 512);
    FontKey key{f->bytes.get(), size, style};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.font;
    // The entry exists before the open is tried, so a failure stays cached as a null font and
    // later requests return null without another attempt.
    OpenFont& open = fonts[key];
    open.bytes = f->bytes;
    // SDL reads from this memory without copying it, and glyphs are loaded on demand, so the bytes
    // must outlive the open font.
    SDL_RWops* rw = SDL_RWFromConstMem(f->bytes->data(), static_cast<int>(f->bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
    open.font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!open.font) {
      if (reported.insert(f->bytes.get()).second)
        Log::Error(Format("Font {0} cannot be opened: {1}", f->name, TTF_GetError()));
      return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style & 1u) ttfStyle |= TTF_STYLE_BOLD;
    if (style & 2u) ttfStyle |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(open.font, ttfStyle);
    return open.font;
  }

  // SDL_ttf wants a terminated string and a string_view need not be one. The result is valid until
  // the next call, which overwrites the same buffer.
  const char* CString(std::string_view s) {
    scratch.assign(s.data(), s.size());
    return scratch.c_str();
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->ttf = TTF_Init() == 0;
  if (!impl_->ttf) Log::Error(Format("SDL_ttf: {0}", TTF_GetError()));
}

TextRenderer::~TextRenderer() {
  if (g_shared == this) g_shared = nullptr;
  impl_->pictures.clear();
  // Fonts are closed while their entries still hold the bytes, and before TTF_Quit shuts the
  // library down.
  for (auto& [key, open] : impl_->fonts)
    if (open.font) TTF_CloseFont(open.font);
  impl_->fonts.clear();
  if (impl_->ttf) TTF_Quit();
}

TextRenderer& TextRenderer::Shared() {
  static TextRenderer shared;
  static const bool known = (g_shared = &shared, true);
  (void)known;
  return shared;
}

void TextRenderer::Reset() {
  Impl& m = *impl_;
  m.pictures.clear();
  for (auto& [key, open] : m.fonts)
    if (open.font) TTF_CloseFont(open.font);
  m.fonts.clear();
  m.defaultFont = nullptr;
  m.reported.clear();
  m.frame = 0;
  m.renders = 0;
}

void TextRenderer::SetDefaultFont(std::shared_ptr<const Font> font) { impl_->defaultFont = std::move(font); }

const Font* TextRenderer::DefaultFont() { return impl_->Resolve(nullptr); }

float TextRenderer::Width(const Font* font, int size, unsigned style, std::string_view utf8) {
  if (utf8.empty()) return 0;
  TTF_Font* f = impl_->Get(font, size, style);
  if (!f) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, impl_->CString(utf8), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float TextRenderer::LineHeight(const Font* font, int size) {
  TTF_Font* f = impl_->Get(font, size, 0);
  // Without a font, layout still gets a usable height from the requested size: 20 gives 24.
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size) * 1.2f;
}

float TextRenderer::Height(const Font* font, int size) {
  TTF_Font* f = impl_->Get(font, size, 0);
  return f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(size);
}

float TextRenderer::Ascent(const Font* font, int size) {
  TTF_Font* f = impl_->Get(font, size, 0);
  return f ? static_cast<float>(TTF_FontAscent(f)) : static_cast<float>(size);
}

std::shared_ptr<Texture> TextRenderer::Render(const Font* font, int size, unsigned style, std::string_view utf8) {
  if (utf8.empty()) return nullptr;
  Impl& m = *impl_;
  TTF_Font* f = m.Get(font, size, style);
  if (!f) return nullptr;
  const Font* resolved = m.Resolve(font);
  Impl::Pictures& pics = m.pictures[{resolved->bytes.get(), std::clamp(size, 1, 512), style}];
  auto it = pics.find(utf8);
  if (it != pics.end()) {
    it->second.lastUse = m.frame;
    return it->second.texture;
  }
  // Inserted before rendering, so a run that fails is remembered with a null texture and is not
  // retried or logged again while its entry lives.
  Impl::Picture& pic = pics[std::string(utf8)];
  pic.lastUse = m.frame;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, m.CString(utf8), SDL_Color{255, 255, 255, 255});
  if (!s) {
    Log::Warning(Format("Text \"{0}\" cannot be rendered: {1}", utf8, TTF_GetError()));
    return nullptr;
  }
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    auto tex = std::make_shared<Texture>(argb->w, argb->h, std::string(utf8));
    auto& px = tex->MutablePixels();
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      // Rows are stepped by pitch, in bytes, since a surface may pad them; the texture's rows are
      // packed at 4 bytes a pixel.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      std::uint8_t* out = &px[static_cast<std::size_t>(y) * argb->w * 4];
      for (int x = 0; x < argb->w; ++x) {
        out[x * 4 + 0] = 255;
        out[x * 4 + 1] = 255;
        out[x * 4 + 2] = 255;
        // ARGB8888 keeps alpha in the top byte: 0x80FFFFFF gives a coverage of 128.
        out[x * 4 + 3] = static_cast<std::uint8_t>(row[x] >> 24);
      }
    }
    SDL_UnlockSurface(argb);
    pic.texture = std::move(tex);
    ++m.renders;
  }
  // A converted surface is a separate allocation; without conversion both names point to one
  // surface, which must be freed once.
  if (argb && argb != s) SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return pic.texture;
}

void TextRenderer::EndFrame() {
  Impl& m = *impl_;
  if (++m.frame % kSweepEvery != 0) return;
  for (auto& [key, pics] : m.pictures) {
    for (auto it = pics.begin(); it != pics.end();) {
      // A picture last used at frame 10 may go once the counter passes 310, and the next sweep
      // after that is at frame 360.
      if (it->second.lastUse + kKeepUnused < m.frame) it = pics.erase(it);
      else ++it;
    }
  }
}

std::size_t TextRenderer::CachedPictures() const {
  std::size_t n = 0;
  for (auto& [key, pics] : impl_->pictures) n += pics.size();
  return n;
}

std::uint64_t TextRenderer::RenderCount() const { return impl_->renders; }

}  // namespace engine
