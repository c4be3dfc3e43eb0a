/*
 * Wraps a loader's product as a kind plus the one holder that fits it: a weak reference for engine
 * objects, shared ownership for bytes and requests. A null argument leaves the kind at None, so
 * the other kinds start out with something behind them.
 */
#include "src/assets/loaders/ResourceObject.h"

#include "engine/platform/FileRequest.h"

namespace avg {

ResourceObject::ResourceObject(engine::Asset* asset) {
  if (!asset) return;
  kind_ = Kind::Asset;
  object_.Reset(asset);
}

ResourceObject::ResourceObject(engine::AssetBundle* bundle) {
  if (!bundle) return;
  kind_ = Kind::Bundle;
  object_.Reset(bundle);
}

ResourceObject ResourceObject::Marker(engine::Identity* object) {
  ResourceObject r;
  if (!object) return r;
  r.kind_ = Kind::Marker;
  r.object_.Reset(object);
  return r;
}

ResourceObject ResourceObject::Bytes(std::shared_ptr<const ByteArray> bytes) {
  ResourceObject r;
  if (!bytes) return r;
  r.kind_ = Kind::Bytes;
  r.bytes_ = std::move(bytes);
  return r;
}

ResourceObject ResourceObject::Request(std::shared_ptr<engine::FileRequest> request) {
  ResourceObject r;
  if (!request) return r;
  r.kind_ = Kind::Request;
  r.request_ = std::move(request);
  return r;
}

// The answer can change over time: an asset, bundle or marker turns null once its object is
// destroyed, while bytes and requests stay.
bool ResourceObject::IsNull() const {
  switch (kind_) {
    case Kind::None: return true;
    case Kind::Asset:
    case Kind::Bundle:
    case Kind::Marker: return !object_.Alive();
    case Kind::Bytes: return bytes_ == nullptr;
    case Kind::Request: return request_ == nullptr;
  }
  return true;
}

// The kind check guards the downcast, since object_ may equally hold a bundle or a marker.
engine::Asset* ResourceObject::Asset() const {
  return kind_ == Kind::Asset ? static_cast<engine::Asset*>(object_.Get()) : nullptr;
}

engine::AssetBundle* ResourceObject::Bundle() const {
  return kind_ == Kind::Bundle ? static_cast<engine::AssetBundle*>(object_.Get()) : nullptr;
}

}  // namespace avg
