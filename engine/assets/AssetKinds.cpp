/*
 * Maps entry file names to asset kinds and resolves references between assets. The registry is one
 * process-wide object, filled with the built-in kinds on first use; AssetKinds::Find picks a kind
 * from it by suffix, and AssetName cuts that suffix off. AssetResolver turns bundle, asset and
 * sprite names into objects by searching its local lookup and the loaded bundles, and ForTemplates
 * wraps it in callbacks for the template loader. AssetSource reads an entry's bytes through the
 * reader it was given.
 */
#include "engine/assets/AssetKinds.h"

#include <algorithm>

#include "engine/assets/AnimatorControllerData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ParticleSettings.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/platform/Json.h"
#include "engine/render/Material.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {
void RegisterBuiltinKinds();
}

namespace {

struct Registry {
  // Longest suffix first; kinds are never freed, so entries may keep pointers.
  std::vector<std::pair<std::string, std::unique_ptr<AssetKind>>> kinds;
  AssetKind text;
  bool ready = false;
};

Registry& Reg() {
  static Registry r;
  if (!r.ready) {
    // Set before the call, because the built-ins come back through Reg() (SetTextKind does) and
    // would otherwise start the registration again without end.
    r.ready = true;
    detail::RegisterBuiltinKinds();
  }
  return r;
}

std::string_view BaseName(std::string_view entry) {
  std::size_t slash = entry.rfind('/');
  return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

// Only s is folded, so suffix must already be lower case; Register stores its keys that way.
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char a = s[s.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string AssetLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool AssetKind::Provides(std::type_index type) const {
  return std::find(provides.begin(), provides.end(), type) != provides.end();
}

void AssetKinds::Register(std::string_view suffix, AssetKind kind) {
  Registry& r = Reg();
  std::string key = AssetLower(suffix);
  if (key.size() < 2 || key.front() != '.') {
    Log::Error(Format("Asset kind \"{0}\": a suffix starts with a dot", suffix));
    return;
  }
  // Moves the new kind into the existing object, so pointers Find handed out earlier stay valid
  // and see the replacement.
  for (auto& [s, k] : r.kinds)
    if (s == key) {
      *k = std::move(kind);
      return;
    }
  r.kinds.emplace_back(key, std::make_unique<AssetKind>(std::move(kind)));
  // Find takes the first match, so ".template.json" (14 characters) must stand before ".json" (5).
  std::stable_sort(r.kinds.begin(), r.kinds.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

const AssetKind* AssetKinds::Find(std::string_view entryName, std::size_t* suffixLength) {
  Registry& r = Reg();
  std::string_view base = BaseName(entryName);
  // The strict size comparison leaves at least one character for the name: an entry called just
  // ".png" becomes a text asset named ".png".
  for (const auto& [s, k] : r.kinds)
    if (base.size() > s.size() && EndsWithNoCase(base, s)) {
      if (suffixLength) *suffixLength = s.size();
      return k.get();
    }
  if (suffixLength) {
    // Searches the file name alone, so a dot in a folder name does not count. With ".gz"
    // unregistered, "notes.tar.gz" has 12 characters and its last dot at 9: length 3, name
    // "notes.tar".
    std::size_t dot = base.rfind('.');
    *suffixLength = dot == std::string_view::npos || dot == 0 ? 0 : base.size() - dot;
  }
  return &r.text;
}

std::string AssetKinds::AssetName(std::string_view entryName) {
  std::size_t suffix = 0;
  Find(entryName, &suffix);
  std::string_view base = BaseName(entryName);
  return std::string(base.substr(0, base.size() - suffix));
}

std::vector<std::string> AssetKinds::Suffixes() {
  std::vector<std::string> out;
  for (const auto& [s, k] : Reg().kinds) out.push_back(s);
  return out;
}

const AssetKind& AssetKinds::TextKind() { return Reg().text; }

namespace detail {
// The built-ins set the text kind through this door.
void SetTextKind(AssetKind kind) { Reg().text = std::move(kind); }
}  // namespace detail

// ---- the resolver

namespace {

// "atlas/common" names the bundle loaded as "atlas/common", as
// "atlas/common..bytes" or "atlas/common.bytes", and as any path ending in
// one of those ("Bundles/Android/atlas/common..bytes"), in any case.
bool BundleNamed(const AssetBundle& b, std::string_view ref) {
  const std::string want = AssetLower(ref);
  // The character before a partial match must be a slash, so "atlas/common" fits
  // "android/atlas/common" but not "myatlas/common".
  auto matches = [&](std::string_view name) {
    return name == want ||
           (name.size() > want.size() && name.ends_with(want) && name[name.size() - want.size() - 1] == '/');
  };
  std::string name = AssetLower(b.Name());
  if (matches(name)) return true;
  std::size_t slash = name.rfind('/');
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  name.erase(dot);
  // "atlas/common..bytes" is "atlas/common." after the cut; dropping the second dot gives
  // "atlas/common".
  if (!name.empty() && name.back() == '.') name.pop_back();
  return matches(name);
}

}  // namespace

Asset* AssetResolver::Find(std::string_view bundle, std::string_view name, std::type_index type) const {
  if (name.empty()) return nullptr;
  if (bundle.empty() && local_)
    if (Asset* a = local_(name, type)) return a;
  for (AssetBundle* b : AssetBundle::AllLoaded()) {
    // Without a bundle name, self_ is skipped because local_ stands for the entry's own bundle;
    // with one, self_ is searched too if its name fits.
    if (bundle.empty() ? b == self_ : !BundleNamed(*b, bundle)) continue;
    if (Asset* a = b->LoadQuiet(name, type)) return a;
  }
  return nullptr;
}

std::shared_ptr<Sprite> AssetResolver::FindSprite(const AssetRef& ref) const {
  if (!ref.sprite.empty()) {
    // A named sprite is looked up in the atlas alone, with no fallback to a picture's own sprite.
    auto atlas = Get<SpriteAtlas>(AssetRef{ref.bundle, ref.asset, {}});
    return atlas ? atlas->GetSprite(ref.sprite) : nullptr;
  }
  Asset* a = Find(ref.bundle, ref.asset, std::type_index(typeid(Sprite)));
  return a ? a->Get<Sprite>() : nullptr;
}

TemplateAssets AssetResolver::ForTemplates() const {
  // The loader calls these only while it builds, inside this resolver's load.
  TemplateAssets t;
  t.texture = [this](const AssetRef& r) { return Get<Texture>(r); };
  t.sprite = [this](const AssetRef& r) { return FindSprite(r); };
  t.atlas = [this](const AssetRef& r) { return Get<SpriteAtlas>(r); };
  t.font = [this](const AssetRef& r) { return Get<Font>(r); };
  t.material = [this](const AssetRef& r) { return Get<Material>(r); };
  t.controller = [this](const AssetRef& r) -> std::shared_ptr<const AnimatorControllerData> {
    return Get<AnimatorControllerData>(r);
  };
  t.particles = [this](const AssetRef& r) -> std::shared_ptr<const ParticleSettings> {
    return Get<ParticleSettings>(r);
  };
  return t;
}

// In an object, a bundle or sprite that is absent or not a text reads as empty; only an empty
// asset name makes it fail. out may be overwritten even when the result is false.
bool AssetResolver::ParseRef(const nlohmann::json& v, AssetRef& out) {
  if (v.is_string()) {
    out = AssetRef{{}, v.get<std::string>(), {}};
    return !out.asset.empty();
  }
  if (!v.is_object()) return false;
  auto text = [&](const char* key) {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  out = AssetRef{text("bundle"), text("asset"), text("sprite")};
  return !out.asset.empty();
}

// ---- sources

std::optional<std::vector<std::uint8_t>> AssetSource::ReadBytes() const {
  // Sized up front because the reader writes straight into this buffer. Nothing is cached, so each
  // call reads the entry again.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size_));
  if (!reader_ || !reader_(out.data(), size_)) return std::nullopt;
  return out;
}

std::optional<std::string> AssetSource::ReadString() const {
  std::string out(static_cast<std::size_t>(size_), '\0');
  if (!reader_ || !reader_(out.data(), size_)) return std::nullopt;
  return out;
}

}  // namespace engine
