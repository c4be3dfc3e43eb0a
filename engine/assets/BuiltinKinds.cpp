// The asset kinds this folder knows by itself.
#include <cstring>

#include "engine/assets/AnimatorControllerData.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/ParticleSettings.h"
#include "engine/assets/PackedPicture.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/render/Material.h"

namespace engine {
namespace detail {

void SetTextKind(AssetKind kind);

namespace {

using assetjson::AssetDataError;
using assetjson::Json;

template <typename T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

// Gives nullopt both when the entry cannot be read and when its text does not parse, so callers
// can simply return false.
std::optional<Json> ReadJson(const AssetSource& src) {
  auto text = src.ReadString();
  if (!text) return std::nullopt;
  return ParseJson(*text, src.EntryName());  // logs bad text
}

// A picture carries two parts, the texture and a sprite covering all of it, so one entry answers
// requests for either type.
bool LoadPicture(const AssetSource& src, AssetParts& parts) {
  auto bytes = src.ReadBytes();
  if (!bytes) return false;
  auto texture = PictureCodec::Decode(*bytes, src.Name(), src.EntryName());
  if (!texture) return false;
  // Made before the texture is moved into the parts below; afterwards `texture` would be null.
  auto sprite = Sprite::Whole(texture, src.Name());
  // Destroying the asset frees the pixels at once, even where the texture is
  // still shown: it then reads as an empty texture.
  parts.AddReleasing<Texture>(std::move(texture), [](void* p) { static_cast<Texture*>(p)->Release(); });
  parts.Add(std::move(sprite));
  return true;
}

// The canvas atlas form plus the page picture:
//   {"texture": "<picture>" or {"bundle": ..., "asset": ...}, "sprites": [...]}
bool LoadAtlas(const AssetSource& src, AssetParts& parts) {
  // The text is kept rather than going through ReadJson, because SpriteAtlas::FromJson takes it
  // again further down.
  auto text = src.ReadString();
  if (!text) return false;
  auto json = ParseJson(*text, src.EntryName());
  if (!json) return false;
  AssetRef pageRef;
  auto page = json->find("texture");
  // On a value that is not an object, find gives end(), so the lookup above is harmless for any
  // JSON. The end test must stay ahead of ParseRef, which dereferences the iterator.
  if (!json->is_object() || page == json->end() || !AssetResolver::ParseRef(*page, pageRef)) {
    Log::Error(Format("Sprite atlas {0}: \"texture\" must name its page picture", src.EntryName()));
    return false;
  }
  // Goes through the resolver, which can load the page picture on the spot when it lies in the
  // same bundle. A page in another bundle is found only if that bundle is already loaded.
  auto texture = src.Resolver().Get<Texture>(pageRef);
  if (!texture) {
    Log::Error(Format("Sprite atlas {0}: page picture \"{1}\" not found", src.EntryName(), pageRef.asset));
    return false;
  }
  auto atlas = SpriteAtlas::FromJson(*text, texture, src.Name());
  if (!atlas) return false;
  // A rect outside the page would draw from memory that is not the page's.
  for (const SpriteRecord& r : atlas->Records()) {
    // Touching the edge is allowed: on a 256 wide page, x 192 with width 64 ends at 256 and
    // passes, while x 200 with width 64 ends at 264 and fails. One bad sprite rejects the whole
    // atlas, since it is added to the parts only after this loop.
    if (r.rect.x < 0 || r.rect.y < 0 || r.rect.width <= 0 || r.rect.height <= 0 ||
        r.rect.x + r.rect.width > texture->Width() || r.rect.y + r.rect.height > texture->Height()) {
      Log::Error(Format("Sprite atlas {0}: sprite \"{1}\" lies outside its {2}x{3} page", src.EntryName(), r.name,
                        texture->Width(), texture->Height()));
      return false;
    }
  }
  parts.Add(std::move(atlas));
  return true;
}

bool LoadTemplate(const AssetSource& src, AssetParts& parts) {
  auto text = src.ReadString();
  if (!text) return false;
  // The resolver goes along so that the template can find the assets it refers to; the text is
  // moved in and not used here again.
  auto t = TemplateAsset::Build(src.Name(), std::move(*text), src.Resolver(), src.EntryName());
  if (!t) return false;
  parts.Add(std::move(t));
  return true;
}

bool LoadScene(const AssetSource& src, AssetParts& parts) {
  auto text = src.ReadString();
  if (!text) return false;
  // Only checks the syntax, without building a document. The scene keeps the text, so a file that
  // is valid JSON but no sensible scene still loads here.
  if (!Json::accept(*text)) {
    Log::Error(Format("Scene {0}: not JSON", src.EntryName()));
    return false;
  }
  parts.Add(std::make_shared<SceneAsset>(src.Name(), std::move(*text)));
  return true;
}

// { "shader": "...", "floats": {name: n}, "colors": {name: colour},
//   "vectors": {name: [x, y, z, w]},
//   "textures": {name: ref or {"texture": ref, "scale": [x, y], "offset": [x, y]}} }
// where a ref is a picture's name or {"bundle": "...", "asset": "..."}.
bool LoadMaterial(const AssetSource& src, AssetParts& parts) {
  auto json = ReadJson(src);
  if (!json) return false;
  // The field helpers throw on bad data, and the single catch below turns that into one log line.
  // The material joins the parts only at the end, so a failure halfway leaves none behind.
  try {
    using namespace assetjson;
    const Json& j = Object(*json, "material");
    auto m = std::make_shared<Material>(RequiredText(j, "shader"), src.Name());
    // Returns a reference that the loops iterate over, hence the static empty object for a section
    // that is absent or null. A section of another type throws.
    auto section = [&](const char* key) -> const Json& {
      static const Json empty = Json::object();
      auto it = j.find(key);
      if (it == j.end() || it->is_null()) return empty;
      return Object(*it, Format("\"{0}\"", key));
    };
    // The key is passed along as the label, so an error names the value that caused it.
    for (const auto& [k, v] : section("floats").items()) m->SetFloat(k, NumberValue(v, k));
    for (const auto& [k, v] : section("colors").items()) m->SetColor(k, ColorValue(v, k));
    for (const auto& [k, v] : section("vectors").items()) m->SetVector(k, Vec4Value(v, k));
    for (const auto& [k, v] : section("textures").items()) {
      AssetRef ref;
      // Used when the short form is given or the long form leaves them out: unscaled and not
      // shifted.
      Vec2 scale{1, 1}, offset{0, 0};
      const Json* target = &v;
      // An object with "texture" is the long form. An object without it, such as {"bundle":
      // "atlas/common", "asset": "bg01"}, is itself the reference and goes to ParseRef whole.
      if (v.is_object() && v.contains("texture")) {
        target = &v["texture"];
        if (auto sc = v.find("scale"); sc != v.end()) scale = Vec2Value(*sc, "scale");
        if (auto o = v.find("offset"); o != v.end()) offset = Vec2Value(*o, "offset");
      }
      // A malformed reference fails the material, whereas a well-formed one whose picture is not
      // found only logs a warning below.
      if (!AssetResolver::ParseRef(*target, ref))
        throw AssetDataError(Format("texture \"{0}\" must name a picture", k));
      auto texture = src.Resolver().Get<Texture>(ref);
      if (!texture) Log::Warning(Format("Material {0}: texture \"{1}\" not found", src.EntryName(), ref.asset));
      // With a missing picture this sets a null texture; the scale and offset are still applied to
      // the slot.
      m->SetTexture(k, std::move(texture));
      m->SetTextureScale(k, scale);
      m->SetTextureOffset(k, offset);
    }
    parts.Add(std::move(m));
    return true;
  } catch (const std::exception& e) {
    Log::Error(Format("Material {0}: {1}", src.EntryName(), e.what()));
    return false;
  }
}

// A font is kept as it lies where it can be (a stored entry: the bundle's
// buffer, or its file mapped, of which only the pages the renderer reads
// become resident), else read into a buffer once.
bool LoadFont(const AssetSource& src, AssetParts& parts) {
  std::shared_ptr<const FontBytes> bytes;
  AssetSource::SharedBytes shared = src.Share();
  if (!shared.bytes.empty()) {
    // No copy is made: FontBytes gets a view of the entry together with the owner that keeps that
    // memory alive, so the font does not depend on the bundle staying loaded.
    bytes = std::make_shared<const FontBytes>(
        std::string_view(reinterpret_cast<const char*>(shared.bytes.data()), shared.bytes.size()),
        std::move(shared.owner));
  } else {
    // Taken when nothing can be shared, for example for a compressed entry.
    auto read = src.ReadString();
    if (!read) return false;
    bytes = std::make_shared<const FontBytes>(std::move(*read));
  }
  // TrueType, OpenType and collection files start with one of these tags.
  static constexpr const char* kTags[] = {"\x00\x01\x00\x00", "true", "OTTO", "ttcf"};
  // Compared with memcmp over exactly four bytes, because the first tag contains zero bytes that
  // would cut a string comparison short. Data shorter than four bytes matches no tag and is
  // refused.
  bool known = false;
  for (const char* tag : kTags)
    if (bytes->size() >= 4 && std::memcmp(bytes->data(), tag, 4) == 0) known = true;
  if (!known) {
    Log::Error(Format("Font {0}: not a TrueType or OpenType font", src.EntryName()));
    return false;
  }
  auto font = std::make_shared<Font>();
  font->name = src.Name();
  font->bytes = std::move(bytes);
  parts.Add(std::move(font));
  return true;
}

bool LoadController(const AssetSource& src, AssetParts& parts) {
  auto json = ReadJson(src);
  if (!json) return false;
  // The entry name is passed next to the asset name, since two entries can share an asset name
  // while differing in path or suffix.
  auto c = AnimatorControllerData::FromJson(src.Name(), *json, src.EntryName());
  if (!c) return false;
  parts.Add(std::move(c));
  return true;
}

bool LoadParticles(const AssetSource& src, AssetParts& parts) {
  auto json = ReadJson(src);
  if (!json) return false;
  // Unlike the controller and manifest loaders, this one hands over the resolver, so particle
  // settings can refer to other assets.
  auto p = ParticleSettings::FromJson(src.Name(), *json, src.Resolver(), src.EntryName());
  if (!p) return false;
  parts.Add(std::move(p));
  return true;
}

bool LoadManifest(const AssetSource& src, AssetParts& parts) {
  auto json = ReadJson(src);
  if (!json) return false;
  auto m = AssetBundleManifest::FromJson(*json, src.EntryName());
  if (!m) return false;
  parts.Add(std::move(m));
  return true;
}

// WAV and OGG entries, decoded whole.
bool LoadAudioClip(const AssetSource& src, AssetParts& parts) {
  // The encoded bytes are needed only for decoding and are freed on return, so the clip must not
  // point into them.
  auto bytes = src.ReadBytes();
  if (!bytes) return false;
  auto clip = AudioClip::FromBytes(src.Name(), *bytes);  // logs bad data
  if (!clip) return false;
  parts.Add(std::move(clip));
  return true;
}

// The bytes are taken as they are, with no check of encoding or content, so only a failed read
// makes this loader fail.
bool LoadText(const AssetSource& src, AssetParts& parts) {
  auto bytes = src.ReadBytes();
  if (!bytes) return false;
  parts.Add(std::make_shared<TextAsset>(src.Name(), std::move(*bytes)));
  return true;
}

}  // namespace

// Each kind's type list must match what its loader adds: lookups by type trust the list before
// anything is loaded. Registering a suffix again replaces its kind, so a later Register for ".png"
// would override the one made here.
void RegisterBuiltinKinds() {
  AssetKind picture{"picture", {Type<Texture>(), Type<Sprite>()}, LoadPicture};
  for (std::string_view s : {std::string_view(".png"), std::string_view(".jpg"), std::string_view(".jpeg"),
                             PackedPicture::kSuffix})
    AssetKinds::Register(s, picture);
  AssetKinds::Register(".spriteatlas", {"atlas", {Type<SpriteAtlas>()}, LoadAtlas});
  // This suffix and the plain ".json" further down can both end a name; the longest wins, so
  // "uitalk.template.json" is a template and "data.json" is text. The order of registration plays
  // no part in that.
  AssetKinds::Register(".template.json", {"template", {Type<TemplateAsset>()}, LoadTemplate});
  AssetKinds::Register(".scene.json", {"scene", {Type<SceneAsset>()}, LoadScene});
  AssetKinds::Register(".mat.json", {"material", {Type<Material>()}, LoadMaterial});
  AssetKind font{"font", {Type<Font>()}, LoadFont};
  for (const char* s : {".ttf", ".otf", ".ttc"}) AssetKinds::Register(s, font);
  AssetKinds::Register(".controller.json", {"animator controller", {Type<AnimatorControllerData>()}, LoadController});
  AssetKinds::Register(".particles.json", {"particle settings", {Type<ParticleSettings>()}, LoadParticles});
  AssetKinds::Register(".manifest", {"manifest", {Type<AssetBundleManifest>()}, LoadManifest});
  AssetKind text{"text", {Type<TextAsset>()}, LoadText};
  // Listed so the resource folder knows which files a path may name; any
  // other extension is text too.
  for (const char* s : {".txt", ".bytes", ".json", ".csv", ".tsv", ".xml", ".ini", ".lua", ".k"})
    AssetKinds::Register(s, text);
  // Hands the same kind over on its own as well, because names with an unregistered suffix match
  // none of the entries above.
  SetTextKind(text);
  AssetKind audio{"audio clip", {Type<AudioClip>()}, LoadAudioClip};
  for (const char* s : {".wav", ".ogg"}) AssetKinds::Register(s, audio);
}

}  // namespace detail
}  // namespace engine
