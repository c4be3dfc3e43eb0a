#pragma once
// Dialogue lines, the talk window, automatic and skip advance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/story/AVGModule.h"
#include "src/story/TalkAction.h"
#include "src/story/TextManager.h"

namespace avg {

class TalkSystem {
 public:
  // Per-frame tick with the scaled frame time.
  void Update(float) {}
  // Forgets the line being shown, its voice and its glossary words (no
  // line is kept before the talk window exists).
  void ResetTalkState() {}

  // The layout given to the lines queued from now on (TalkType: None -1, CG
  // 0, Normal 1, Memory 2, Lucency 3); set by the talk-type command while
  // the script runs.
  std::int32_t m_TalkType = 0;
  void ChangeTalkType(std::int32_t type) { m_TalkType = type; }

  // Queues a dialogue line into the pending batch. The name and text go in
  // unchanged, so they must not hold a colon.
  void ShowTextPre(std::string_view speakername, std::string_view content) {
    AVGModule* module = AVGModule::Current();
    if (!module) return;
    const std::string text = engine::Format("name:{0} content:{1} texttype:{2}", speakername, content, m_TalkType);
    engine::Log::Debug(engine::Format("Talk: TalkAction queued into the pending batch ({0})", text));
    module->AddAction(std::make_unique<TalkAction>(text));
  }

  // The talk window opens or closes for the lines that follow: the text
  // type changes at once. The window itself comes with the talk window;
  // `isPre` (the script is still queueing) will keep it shut until then.
  void OpenTalk(bool /*isPre*/) { SetTextType(TextType::Talk); }
  void CloseTalk(bool /*isPre*/) { SetTextType(TextType::None); }

 private:
  static void SetTextType(TextType type) {
    GameSystemManager* systems = GameEntry::GameSystem();
    if (TextManager* text = systems ? systems->TextTypeSystem() : nullptr) text->SetTextType(type);
  }
};

}  // namespace avg
