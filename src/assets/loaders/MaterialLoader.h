#pragma once
// Materials rebuilt from a serialised description, and the shaders they name.
//
// A serialised material is a JSON text asset:
//
//   { "MaterialName": "gray", "ShaderName": "ColorMix", "ShaderPath": "shaders/colormix",
//     "Props": [ { "Type": 2, "PropName": "_Gray", "PropValue": "1" },
//                { "Type": 1, "PropName": "_Tint", "PropValue": "RGBA(1, 0.5, 0, 1)" },
//                { "Type": 0, "PropName": "_MainTex", "PropValue": "bg/room|2|1|0.5|0" } ] }
//
// The engine's shaders are names: the CPU passes the renderer registers
// (engine::PostEffects), and any other name draws unfiltered. A shader bundle
// is a bundle whose main asset is a material; its shader name is the shader.
// Shaders carry no list of properties, so every property of the description
// is set on the material, whatever its name.
//
// MaterialLoader: the description by path, then the shader by ShaderPath
// (ShaderLoader), else ShaderName when a pass of that name exists, else
// "Diffuse"; then each property in order (textures through TextureLoader,
// kept until the material loader is disposed). Disposing it gives its
// texture loaders and its description's loader back and drops the material.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "src/assets/loaders/AssetFileLoader.h"

namespace engine {
class Material;
}

namespace avg {

class TextureLoader;

struct KSerializeMaterialProperty {
  enum class ShaderType { Texture = 0, Color = 1, Range = 2, Vector = 3, RenderTexture = 4 };
  ShaderType Type = ShaderType::Texture;
  std::string PropName;
  std::string PropValue;
};

struct KSerializeMaterial {
  std::string MaterialName;
  std::string ShaderName;
  std::string ShaderPath;
  std::vector<KSerializeMaterialProperty> Props;

  // Nullopt, with the reason in `error`, for text that is not a description.
  static std::optional<KSerializeMaterial> Parse(std::string_view json, std::string& error);
};

// The readings of property values; nullopt for a malformed value.
struct MaterialValues {
  struct TextureValue {
    std::string path;
    float tilingX = 1, tilingY = 1, offsetX = 0, offsetY = 0;
  };
  // "path" or "path|tilingX|tilingY|offsetX|offsetY".
  static std::optional<TextureValue> Texture(std::string_view value);
  // "RGBA(r, g, b, a)" or "r, g, b, a".
  static std::optional<std::array<float, 4>> Color(std::string_view value);
  // "(x, y, z, w)" or "x, y, z, w".
  static std::optional<std::array<float, 4>> Vector(std::string_view value);
  static std::optional<float> Range(std::string_view value);
};

class ShaderLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "ShaderLoader";
  using Callback = std::function<void(bool isOk, const std::string& shader)>;

  static ShaderLoader* Load(std::string_view path, Callback callback);
  // The shader's name; empty before the end or after a failure.
  const std::string& ShaderAsset() const { return _shader; }

 protected:
  friend class AbstractResourceLoader;
  ShaderLoader() = default;
  void Init(std::string_view url);
  void DoDispose() override { _shader.clear(); }

 private:
  static engine::Routine LoadShader(std::shared_ptr<ShaderLoader> self);
  std::string _shader;
};

class MaterialLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "MaterialLoader";
  // The material lives as long as its loader.
  using CCMaterialLoaderDelegate = std::function<void(bool isOk, engine::Material* mat)>;

  static MaterialLoader* Load(std::string_view path, CCMaterialLoaderDelegate callback);

  engine::Material* Mat() const { return _mat.get(); }
  const std::vector<TextureLoader*>& TextureLoaders() const { return _textureLoaders; }

 protected:
  friend class AbstractResourceLoader;
  MaterialLoader() = default;
  void Init(std::string_view url);
  void OnFinish(ResourceObject resultObj) override;
  void DoDispose() override;

 private:
  // The description, then the shader, the material and its properties
  // (textures loaded one after another).
  static engine::Routine LoadMaterial(std::shared_ptr<MaterialLoader> self);
  void SetProperty(const KSerializeMaterialProperty& prop);

  std::shared_ptr<engine::Material> _mat;
  std::vector<TextureLoader*> _textureLoaders;
  AssetFileLoader* _descriptionLoader = nullptr;
};

}  // namespace avg
