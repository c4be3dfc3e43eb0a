#pragma once
// Lets the loader framework wait for the older driver's recovery of a
// loaded save: a shared loader per key that finishes, with no result, once
// the root command queue is no longer replaying. Its progress is the share
// of saved commands still to replay (1 when none is being replayed).
#include <string_view>

#include "src/assets/loaders/AbstractResourceLoader.h"

namespace avg {

class StageLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "StageLoader";

  static StageLoader* LoadStage(std::string_view idx, LoaderDelgate onFinished);

  float Progress() const override;
  void SetProgress(float) override {}
  bool IsSuccess() const override { return true; }

  float totleNum = 10;

 protected:
  friend class AbstractResourceLoader;
  StageLoader() = default;
  void Init(std::string_view url);

 private:
  static engine::Routine WaitRecovery(std::shared_ptr<StageLoader> self);
};

}  // namespace avg
