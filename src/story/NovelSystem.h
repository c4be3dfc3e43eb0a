#pragma once
// Novel-mode page text.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "src/story/AVGModule.h"
#include "src/story/NovelAction.h"

namespace avg {

class NovelSystem {
 public:
  // Queues a line of the novel page into the pending batch.
  void ShowTextPre(std::string_view content) {
    AVGModule* module = AVGModule::Current();
    if (!module) return;
    const std::string text = engine::Format("content:{0}", content);
    engine::Log::Debug(engine::Format("Novel: NovelAction queued into the pending batch ({0})", text));
    module->AddAction(std::make_unique<NovelAction>(text));
  }
};

}  // namespace avg
