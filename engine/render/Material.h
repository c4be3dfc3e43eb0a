#pragma once
// A material: a shader name and named properties. Drawing looks the shader up
// in the renderer's table of CPU passes (the post-effect colour mix, gray...).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

struct MaterialTexture {
  std::shared_ptr<Texture> texture;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
};

class Material : public Identity {
 public:
  Material() = default;
  explicit Material(std::string shader, std::string name = {}) : shader_(std::move(shader)), name_(std::move(name)) {}
  Material(const Material&) = default;

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool HasProperty(const std::string& name) const {
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || textures_.count(name);
  }
  float GetFloat(const std::string& name, float def = 0) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? def : it->second;
  }
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  Color GetColor(const std::string& name, Color def = Color::White()) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? def : it->second;
  }
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  // Vectors are four floats; x, y, z, w map onto r, g, b, a.
  Color GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Color::Clear() : it->second;
  }
  void SetVector(const std::string& name, Color v) { vectors_[name] = v; }
  const MaterialTexture* GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
  }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name].texture = std::move(t); }
  void SetTextureScale(const std::string& name, Vec2 s) { textures_[name].scale = s; }
  void SetTextureOffset(const std::string& name, Vec2 o) { textures_[name].offset = o; }

  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, Color>& Colors() const { return colors_; }
  const std::map<std::string, Color>& Vectors() const { return vectors_; }
  const std::map<std::string, MaterialTexture>& Textures() const { return textures_; }

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Color> vectors_;
  std::map<std::string, MaterialTexture> textures_;
};

// A font file's bytes, held once: a buffer of their own, or a view of
// memory that `owner` keeps (a stored bundle entry, in the bundle's buffer
// or in its file mapped), so a font of megabytes is never copied. Neither
// copied nor moved: the view may point into the buffer.
class FontBytes {
 public:
  explicit FontBytes(std::string own) : own_(std::move(own)), view_(own_) {}
  FontBytes(std::string_view view, std::shared_ptr<const void> owner) : view_(view), owner_(std::move(owner)) {}
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;

  const char* data() const { return view_.data(); }
  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  std::string_view View() const { return view_; }

 private:
  std::string own_;
  std::string_view view_;
  std::shared_ptr<const void> owner_;
};

// A font asset: the TrueType bytes and a name; the renderer opens sizes on demand.
struct Font {
  std::string name;
  std::shared_ptr<const FontBytes> bytes;
};

}  // namespace engine
