#pragma once
// Reads the raw bytes of one file given by a relative path, looked up in the
// persistent data folder first and then in the packed data folder. Sync
// reads at once; Async fetches through a KWWWLoader.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/LoaderMode.h"

namespace avg {

class KWWWLoader;

class HotBytesLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "HotBytesLoader";

  static HotBytesLoader* Load(std::string_view path, LoaderMode loaderMode);
  // The bytes at once, without a loader; none when the file is nowhere.
  static std::optional<std::vector<std::uint8_t>> LoadSync(std::string_view url);

  // The result; null before the load ended and when it failed.
  const std::vector<std::uint8_t>* Bytes() const { return _bytes.get(); }
  // Gives the caller's reference back and returns the bytes: moved out when
  // the caller was the only holder (the loader is then disposed at once, so
  // nobody can be handed the emptied result), copied otherwise.
  std::vector<std::uint8_t> TakeBytesAndRelease();

 protected:
  friend class AbstractResourceLoader;
  HotBytesLoader() = default;
  void Init(std::string_view url, LoaderMode loaderMode);
  void DoDispose() override;

 private:
  static engine::Routine CoLoad(std::shared_ptr<HotBytesLoader> self, std::string url, LoaderMode mode);
  void Finish(std::optional<std::vector<std::uint8_t>> bytes);

  std::shared_ptr<std::vector<std::uint8_t>> _bytes;
  KWWWLoader* _wwwLoader = nullptr;
  LoaderMode _loaderMode = LoaderMode::Async;
  std::optional<std::string> _fullUrl;
};

}  // namespace avg
