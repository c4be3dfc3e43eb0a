/*
 * Turns a JSON description into a live material through coroutines that poll other loaders once
 * per frame. LoadMaterial waits for the description, parses it, settles on a shader name, creates
 * the material and then applies the properties in order, waiting for each texture. The text
 * helpers at the top are strict, so a malformed value yields nullopt instead of a partial reading.
 * A bad description ends the load with a null result, while a bad property is logged and skipped.
 * Child loaders are kept in members so that DoDispose can give them back, except the shader's,
 * which the routine releases itself.
 */
#include "src/assets/loaders/MaterialLoader.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/assets/AssetJson.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/PostEffect.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/SpriteLoader.h"
#include "src/core/AppEngine.h"
#include "src/core/EngineConfigs.h"
#include "src/core/Log.h"

namespace avg {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Keeps empty parts and returns at least one, so "a||b" gives three parts and an empty string
// gives one empty part. Texture relies on this when it reads the first part without a check.
std::vector<std::string_view> Split(std::string_view s, char at) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t to = s.find(at, from);
    parts.push_back(s.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// The whole trimmed text must be a finite number: "1.5x", "inf" and an empty string give nullopt.
// A leading plus is removed first because from_chars does not accept one.
std::optional<float> Float(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::array<float, 4>> Four(std::string_view s) {
  const std::vector<std::string_view> parts = Split(s, ',');
  if (parts.size() != 4) return std::nullopt;
  std::array<float, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<float> v = Float(parts[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

}  // namespace

// Exceptions from the JSON parser and from the field readers end up in `error`, so none of them
// reaches the calling coroutine.
std::optional<KSerializeMaterial> KSerializeMaterial::Parse(std::string_view json, std::string& error) {
  namespace aj = engine::assetjson;
  try {
    const aj::Json doc = aj::Json::parse(json);
    const aj::Json& o = aj::Object(doc, "serialised material");
    KSerializeMaterial m;
    m.MaterialName = aj::Text(o, "MaterialName");
    m.ShaderName = aj::Text(o, "ShaderName");
    m.ShaderPath = aj::Text(o, "ShaderPath");
    for (const aj::Json& p : aj::Array(o, "Props")) {
      const aj::Json& prop = aj::Object(p, "material property");
      const int type = aj::Integer(prop, "Type", 0);
      // The range check must come before the cast to ShaderType, whose values run from 0 to 4. One
      // unknown type rejects the whole description, not just that property.
      if (type < 0 || type > 4) throw aj::AssetDataError("property type " + std::to_string(type) + " is unknown");
      m.Props.push_back({static_cast<KSerializeMaterialProperty::ShaderType>(type), aj::RequiredText(prop, "PropName"),
                         aj::Text(prop, "PropValue")});
    }
    return m;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

// "bg/room|2|1|0.5|0" gives the path "bg/room", tiling (2, 1) and offset (0.5, 0). A lone path
// keeps the default tiling of 1 and offset of 0. An empty path passes here and is turned down by
// LoadMaterial.
std::optional<MaterialValues::TextureValue> MaterialValues::Texture(std::string_view value) {
  const std::vector<std::string_view> parts = Split(value, '|');
  TextureValue out;
  out.path = std::string(Trim(parts[0]));
  if (parts.size() == 1) return out;
  // With the tiling and offset, all four of them.
  if (parts.size() != 5) return std::nullopt;
  float* fields[] = {&out.tilingX, &out.tilingY, &out.offsetX, &out.offsetY};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<float> v = Float(parts[i + 1]);
    if (!v) return std::nullopt;
    *fields[i] = *v;
  }
  return out;
}

// "RGBA(1, 0.5, 0, 1)" is cut down to "1, 0.5, 0, 1" before Four splits it at the commas; Float
// trims the spaces that remain. The values are passed on as written, without clamping.
std::optional<std::array<float, 4>> MaterialValues::Color(std::string_view value) {
  value = Trim(value);
  if (value.starts_with("RGBA(")) value.remove_prefix(5);
  if (value.ends_with(")")) value.remove_suffix(1);
  return Four(value);
}

std::optional<std::array<float, 4>> MaterialValues::Vector(std::string_view value) {
  value = Trim(value);
  if (value.starts_with("(")) value.remove_prefix(1);
  if (value.ends_with(")")) value.remove_suffix(1);
  return Four(value);
}

std::optional<float> MaterialValues::Range(std::string_view value) { return Float(value); }

// ---------------------------------------------------------------- shaders

ShaderLoader* ShaderLoader::Load(std::string_view path, Callback callback) {
  LoaderDelgate adapter = nullptr;
  if (callback)
    adapter = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      // A successful result is a marker for the loader itself, so the cast recovers it and the
      // name is read from there. A failed load has a null result, and the callback then gets false
      // and an empty name.
      auto* self = dynamic_cast<ShaderLoader*>(result.Object());
      callback(isOk && self, self ? self->ShaderAsset() : std::string());
    };
  return AutoNew<ShaderLoader>(path, std::move(adapter));
}

void ShaderLoader::Init(std::string_view url) {
  AbstractResourceLoader::Init(url);
  StartRoutine(LoadShader(Self<ShaderLoader>()));
}

// The shared pointer parameter lives in the coroutine's frame and keeps the loader alive across
// its suspensions.
engine::Routine ShaderLoader::LoadShader(std::shared_ptr<ShaderLoader> self) {
  // The path names the bundle as AssetFileLoader::Load does: followed by the bundle extension.
  const std::string ext = AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or("");
  AssetBundleLoader* bundleLoader = AssetBundleLoader::Load(self->Url() + ext);
  while (!bundleLoader->IsCompleted()) co_await engine::NextFrame{};
  std::string shader;
  if (engine::AssetBundle* bundle = bundleLoader->Bundle()) {
    if (engine::Asset* main = bundle->MainAsset()) {
      if (std::shared_ptr<engine::Material> carrier = main->Get<engine::Material>()) shader = carrier->Shader();
    }
  }
  // The name is all that is kept; the bundle goes at once.
  bundleLoader->Release();
  if (shader.empty()) {
    Log::Error("[ShaderLoader]No shader in the bundle: {0}", self->Url());
    self->OnFinish(nullptr);
    co_return;
  }
  // The name must be stored before OnFinish, since the callback adapter made in Load reads it from
  // the loader.
  self->_shader = shader;
  self->SetDesc(shader);
  self->OnFinish(ResourceObject::Marker(self.get()));
}

// ---------------------------------------------------------------- materials

MaterialLoader* MaterialLoader::Load(std::string_view path, CCMaterialLoaderDelegate callback) {
  LoaderDelgate adapter = nullptr;
  if (callback)
    adapter = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      callback(isOk, dynamic_cast<engine::Material*>(result.Object()));
    };
  return AutoNew<MaterialLoader>(path, std::move(adapter));
}

void MaterialLoader::Init(std::string_view url) {
  AbstractResourceLoader::Init(url);
  StartRoutine(LoadMaterial(Self<MaterialLoader>()));
}

// Progress follows the description's loader only and stands at 1 while the shader and textures are
// fetched. After each wait the routine checks whether disposal was requested meanwhile, and if so
// finishes with null before touching the material again.
engine::Routine MaterialLoader::LoadMaterial(std::shared_ptr<MaterialLoader> self) {
  AssetFileLoader* loader = AssetFileLoader::Load(self->Url(), nullptr, LoaderMode::Async);
  // Recorded before the first wait, so DoDispose can release it even when the load is abandoned
  // halfway.
  self->_descriptionLoader = loader;
  while (!loader->IsCompleted()) {
    self->SetProgress(loader->Progress());
    co_await engine::NextFrame{};
    if (self->IsReadyDisposed()) {
      self->OnFinish(nullptr);
      co_return;
    }
  }
  self->SetProgress(1);
  std::optional<KSerializeMaterial> description;
  std::string error = "not a text asset";
  if (std::shared_ptr<engine::TextAsset> text = loader->ResultObject().Get<engine::TextAsset>())
    description = KSerializeMaterial::Parse(text->Text(), error);
  if (!description || self->_mat) {
    if (!description) Log::Error("[MaterialLoader]Not a serialised material: {0}: {1}", self->Url(), error);
    self->OnFinish(nullptr);
    co_return;
  }

  std::string shader;
  if (!description->ShaderPath.empty()) {
    ShaderLoader* shaderLoader = ShaderLoader::Load(description->ShaderPath, nullptr);
    while (!shaderLoader->IsCompleted()) {
      co_await engine::NextFrame{};
      if (self->IsReadyDisposed()) {
        // This loader is known only to the local variable, so each way out of this block has to
        // release it; DoDispose would not find it.
        shaderLoader->Release();
        self->OnFinish(nullptr);
        co_return;
      }
    }
    shader = shaderLoader->ShaderAsset();
    shaderLoader->Release();
  }
  // Reached when the description has no ShaderPath as well as when its bundle gave no name. If
  // "shaders/colormix" fails, a ShaderName of "ColorMix" is used provided a pass of that name is
  // registered, and "Diffuse" otherwise, so the material is created with a non-empty shader name.
  if (shader.empty()) {
    Log::Warning("无法加载Shader资源: {0}, 使用Shaders.Find代替", description->ShaderPath);
    if (!description->ShaderName.empty() && engine::PostEffects::Find(description->ShaderName)) {
      shader = description->ShaderName;
    } else {
      Log::Warning("找不到Shader: {0}, 使用Diffuse临时代替", description->ShaderName);
      shader = "Diffuse";
    }
  }
  self->_mat = std::make_shared<engine::Material>(shader, description->MaterialName);

  for (const KSerializeMaterialProperty& prop : description->Props) {
    if (prop.Type != KSerializeMaterialProperty::ShaderType::Texture) {
      self->SetProperty(prop);
      continue;
    }
    const std::optional<MaterialValues::TextureValue> value = MaterialValues::Texture(prop.PropValue);
    // A faulty or missing texture costs only its own property; the loop goes on and the material
    // can still finish successfully.
    if (!value || value->path.empty()) {
      Log::Error("[MaterialLoader]Bad texture value of {0}: {1}", prop.PropName, prop.PropValue);
      continue;
    }
    TextureLoader* textureLoader = TextureLoader::Load(value->path, nullptr);
    // Stored before waiting, which is why the early exit below needs no release of its own.
    self->_textureLoaders.push_back(textureLoader);
    while (!textureLoader->IsCompleted()) {
      co_await engine::NextFrame{};
      if (self->IsReadyDisposed()) {
        self->OnFinish(nullptr);
        co_return;
      }
    }
    std::shared_ptr<engine::Texture> texture = textureLoader->Asset();
    if (!texture) {
      Log::Error("找不到纹理: {0}", value->path);
      continue;
    }
    self->_mat->SetTexture(prop.PropName, std::move(texture));
    self->_mat->SetTextureScale(prop.PropName, {value->tilingX, value->tilingY});
    self->_mat->SetTextureOffset(prop.PropName, {value->offsetX, value->offsetY});
  }
  // The result refers to the material weakly; ownership stays with _mat, so callers must not keep
  // the raw pointer beyond this loader's disposal.
  self->OnFinish(ResourceObject::Marker(self->_mat.get()));
}

// Needs _mat to exist already. A well-formed value is set and returns at once, while a malformed
// one breaks out of the switch to the shared error log. Textures never arrive here, because
// LoadMaterial handles them itself.
void MaterialLoader::SetProperty(const KSerializeMaterialProperty& prop) {
  using Type = KSerializeMaterialProperty::ShaderType;
  switch (prop.Type) {
    case Type::Color:
      if (const auto c = MaterialValues::Color(prop.PropValue)) {
        _mat->SetColor(prop.PropName, engine::Color{(*c)[0], (*c)[1], (*c)[2], (*c)[3]});
        return;
      }
      break;
    case Type::Range:
      if (const auto v = MaterialValues::Range(prop.PropValue)) {
        _mat->SetFloat(prop.PropName, *v);
        return;
      }
      break;
    case Type::Vector:
      if (const auto v = MaterialValues::Vector(prop.PropValue)) {
        _mat->SetVector(prop.PropName, engine::Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]});
        return;
      }
      break;
    default:
      // Render textures are made by cameras at run time; a description cannot carry one.
      return;
  }
  Log::Error("[MaterialLoader]Bad value of {0}: {1}", prop.PropName, prop.PropValue);
}

void MaterialLoader::OnFinish(ResourceObject resultObj) {
  // A null result is expected when the load was cut short by disposal, so it is logged only
  // otherwise.
  if (!IsReadyDisposed() && !dynamic_cast<engine::Material*>(resultObj.Object()))
    Log::Error("[MaterialLoader:OnFinishe] Null Material: {0}", Url());
  AbstractResourceLoader::OnFinish(std::move(resultObj));
}

// Each member is emptied before its loaders are released, so a second call finds nothing to give
// back twice.
void MaterialLoader::DoDispose() {
  for (TextureLoader* loader : std::exchange(_textureLoaders, {})) loader->Release();
  if (AssetFileLoader* loader = std::exchange(_descriptionLoader, nullptr)) loader->Release();
  _mat.reset();
}

}  // namespace avg
