#pragma once
// Fetches one URL (a local file, "file://" optional) for the byte loader's
// asynchronous mode. At most MAX_WWW_COUNT fetches run at once; the others
// wait on a stack and the most recent starts first. The result is the
// finished request, which holds the bytes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/assets/loaders/AbstractResourceLoader.h"

namespace engine { class FileRequest; }

namespace avg {

class KWWWLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "KWWWLoader";
  static constexpr int MAX_WWW_COUNT = 15;

  static KWWWLoader* Load(std::string_view url, LoaderDelgate callback = nullptr);
  // Fetches running now.
  static int WWWLoadingCount();
  // Told the url of every fetch that succeeds.
  static void SetWWWFinishCallback(std::function<void(const std::string&)> callback);
  // The fetch queue is the main scene's: at its end the waiting fetches and
  // the finish callback are dropped (after the pools' reset and the resource
  // module's routines, which hold the running ones, are gone).
  static void ResetQueue();

  double BeginLoadTime() const { return _beginLoadTime; }
  double FinishLoadTime() const { return _finishLoadTime; }
  // Bytes fetched.
  std::size_t Size() const;
  // Bytes per second once completed, else 0.
  double LoadSpeed() const;
  engine::FileRequest* Request() const { return _request.get(); }

 protected:
  friend class AbstractResourceLoader;
  KWWWLoader() = default;
  void Init(std::string_view url);
  void OnFinish(ResourceObject resultObj) override;
  void DoDispose() override;

 private:
  static engine::Routine Monitor();
  static engine::Routine CoLoad(std::shared_ptr<KWWWLoader> self, std::string url);

  double _beginLoadTime = 0;
  double _finishLoadTime = 0;
  std::shared_ptr<engine::FileRequest> _request;
};

}  // namespace avg
