#include "src/story/talk/UINovel.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/talk/NovelViewModel.h"
#include "src/story/talk/TextUnits.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

NovelSystem* Novel() {
  return GameRegistry::Get<NovelSystem>();
}

// The page's clock in the game: it ticks the page the novel system shows,
// so a clock that outlives its form finds nothing.
class NovelPageClock : public engine::Component {
 public:
  void Update() override {
    if (NovelSystem* novel = Novel()) novel->Update(engine::Time::DeltaTime());
  }
};

// Collect warns of the missing controls that matter itself.
constexpr FormParts kParts{};

}  // namespace

void UINovel::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  TopText = kParts.Part<engine::Text>(root, "Top");
  MiddleText = kParts.Part<engine::Text>(root, "Middle");
  BottomText = kParts.Part<engine::Text>(root, "Bottom");
  TextList = {TopText, MiddleText, BottomText};
  for (const char* slot : {"Top", "Middle", "Bottom"})
    if (!kParts.Part<engine::Text>(root, slot))
      Log::Warning("[UINovel] The template has no text \"{0}\"; its lines type unseen", slot);
  BtnMask = kParts.Part<engine::Button>(root, "Mask");
  if (!BtnMask.Get()) {
    // Without its tap area the page takes the taps itself, so its lines
    // can still be counted.
    Log::Warning("[UINovel] The template has no button \"Mask\"; the whole page takes the taps");
    engine::Image* image = root->GetComponent<engine::Image>();
    if (!image) image = root->AddComponent<engine::Image>();
    if (image) image->SetAlpha(0);
    BtnMask = root->AddComponent<engine::Button>();
  }
  if (engine::Button* button = BtnMask.Get()) {
    button->OnClick().AddListener([] {
      if (NovelSystem* novel = Novel())
        if (UINovel* page = novel->Window()) page->OnTweenComplete();
    });
  }
  root->AddComponent<NovelPageClock>();
}

void UINovel::Display() {
  BaseUIForm::Display();
  if (const NovelViewModel* page = std::any_cast<NovelViewModel>(&data)) RefreshView(*page);
}

void UINovel::Redisplay() {
  BaseUIForm::Redisplay();
  if (const NovelViewModel* page = std::any_cast<NovelViewModel>(&data)) RefreshView(*page);
}

void UINovel::Hiding() {
  BaseUIForm::Hiding();
  ClearSlots();
}

void UINovel::ClearSlots() {
  for (std::int32_t i = 0; i < kSlots; ++i) {
    m_typing[i].Kill();
    m_content[i].clear();
    if (engine::Text* text = TextList[i].Get()) text->SetText("");
  }
}

void UINovel::RefreshView(const NovelViewModel& page) {
  if (page.isReset) {
    ClearSlots();
    return;
  }
  // Lines after the third of a page show nothing; their tap still counts them.
  if (page.TextIndex < 0 || page.TextIndex >= kSlots) return;
  const std::int32_t slot = page.TextIndex;
  float duration = 0;
  if (AVGSpeedModeSystem* modes = CurrentSpeedModeSystem()) {
    // Novel lines type at the text speed in every advance mode.
    modes->SetTextLength(TextUnitLength(page.Content));
    duration = modes->GetCurSpeedValue();
  }
  m_content[slot] = page.Content;
  m_typing[slot].Kill();
  m_typing[slot].Start(TextList[slot].Get(), page.Content, duration);
  m_last = slot;
}

void UINovel::OnTweenComplete() {
  if (IsLastTyping()) {
    m_typing[m_last].Complete();
    return;
  }
  if (NovelSystem* novel = Novel()) novel->TalkComplete();
}

void UINovel::Tick(float deltaTime) {
  for (TextTyping& typing : m_typing)
    if (typing.IsPlaying()) typing.Advance(deltaTime);
}

}  // namespace avg
