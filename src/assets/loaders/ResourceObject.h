#pragma once
// What a loader produced: a bundle, an asset, the bytes of a file, a finished
// file fetch, or a marker object (the resource module stands for a loaded
// scene bundle). Engine objects are held weakly, so a result whose bundle or
// asset has been destroyed reads as null, the way a destroyed engine object
// compares equal to none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Ref.h"

namespace engine { class FileRequest; }

namespace avg {

class ResourceObject {
 public:
  using ByteArray = std::vector<std::uint8_t>;

  ResourceObject() = default;
  ResourceObject(std::nullptr_t) {}
  ResourceObject(engine::Asset* asset);
  ResourceObject(engine::AssetBundle* bundle);
  // Any other engine object, kept only as a non-null marker.
  static ResourceObject Marker(engine::Identity* object);
  static ResourceObject Bytes(std::shared_ptr<const ByteArray> bytes);
  static ResourceObject Request(std::shared_ptr<engine::FileRequest> request);

  bool IsNull() const;
  explicit operator bool() const { return !IsNull(); }
  friend bool operator==(const ResourceObject& o, std::nullptr_t) { return o.IsNull(); }

  // Each reads null when the result is something else (or is gone).
  engine::Asset* Asset() const;
  engine::AssetBundle* Bundle() const;
  const ByteArray* Bytes() const { return bytes_.get(); }
  const std::shared_ptr<const ByteArray>& SharedBytes() const { return bytes_; }
  engine::FileRequest* Request() const { return request_.get(); }
  // The engine object (asset, bundle or marker), if any.
  engine::Identity* Object() const { return object_.Get(); }

  // A part of the asset (texture, template...), or null.
  template <typename T>
  std::shared_ptr<T> Get() const {
    engine::Asset* a = Asset();
    return a ? a->Get<T>() : nullptr;
  }

 private:
  enum class Kind { None, Asset, Bundle, Marker, Bytes, Request };
  Kind kind_ = Kind::None;
  engine::Ref<engine::Identity> object_;
  std::shared_ptr<const ByteArray> bytes_;
  std::shared_ptr<engine::FileRequest> request_;
};

}  // namespace avg
