#pragma once
// Novel-mode page text.
#include <memory>
#include <string_view>

#include "engine/core/Format.h"
#include "src/story/AVGModule.h"
#include "src/story/NovelAction.h"

namespace avg {

class NovelSystem {
 public:
  // Queues a line of the novel page into the pending batch.
  void ShowTextPre(std::string_view content) {
    if (AVGModule* module = AVGModule::Current())
      module->AddAction(std::make_unique<NovelAction>(engine::Format("content:{0}", content)));
  }
};

}  // namespace avg
