#include "src/story/talk/UITalk.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/EventData.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TalkViewModel.h"
#include "src/story/talk/TextUnits.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"
#include "src/ui/widgets/PointerWidgets.h"

namespace avg {

namespace {

// The menus the openers reach are the run's screens, which end with the run.
[[maybe_unused]] const bool s_openersEndWithTheRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  UITalk::MenuOpener = nullptr;
  UITalk::QuickMenuOpener = nullptr;
});

TalkSystem* Talk() {
  return GameRegistry::Get<TalkSystem>();
}

// Collect warns of the missing controls that matter itself.
constexpr FormParts kParts{};

// A panel with a speaker plate: its picture "BGImg" and text "Text", and the
// plate's picture "SpeakerImg" and name "Text".
void CollectSpeakerPanel(UITalk::Panel& panel, engine::GameObject& root, const std::string& path,
                         const std::string& plate) {
  const std::string platePath = path + "/" + plate;
  panel.node = root.Find(path);
  panel.background = kParts.Part<engine::Image>(&root, path + "/BGImg");
  panel.plate = root.Find(platePath);
  panel.plateBackground = kParts.Part<engine::Image>(&root, platePath + "/SpeakerImg");
  panel.name = kParts.Part<engine::Text>(&root, platePath + "/Text");
  panel.text = kParts.Part<engine::Text>(&root, path + "/Text");
}

void SetActive(const engine::Ref<engine::GameObject>& node, bool active) {
  if (engine::GameObject* object = node.Get()) object->SetActive(active);
}

template <typename T>
void SetActiveOf(const engine::Ref<T>& component, bool active) {
  if (T* c = component.Get()) c->Owner().SetActive(active);
}

void SetAlpha(const engine::Ref<engine::Image>& image, float alpha) {
  if (engine::Image* i = image.Get()) i->SetAlpha(alpha);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

// The window the talk system shows now, so a press that outlives an
// unloaded window finds nothing.
UITalk* ShownWindow() {
  TalkSystem* talk = Talk();
  return talk ? talk->Window() : nullptr;
}

// Presses count with the left button on the click area itself.
bool IsOwnLeftPress(const engine::GameObject& area, const engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return false;
  // A release goes to the object that took the press; a press is checked
  // against what the pointer hit.
  const engine::GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
  return !hit || data.pointerPress.Get() || hit == &area;
}

}  // namespace

void UITalk::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  m_Group = root->Find("group");

  CollectSpeakerPanel(m_Normal, *root, "group/DialogNormalBG", "Speaker");
  CollectSpeakerPanel(m_Memory, *root, "group/DialogMemoryBg", "MemorySpeaker");

  m_CG.node = root->Find("group/DialogCGBg");
  m_CG.background = kParts.Part<engine::Image>(root, "group/DialogCGBg/BGImg");
  m_CG.name = kParts.Part<engine::Text>(root, "group/DialogCGBg/TextName");
  m_CG.text = kParts.Part<engine::Text>(root, "group/DialogCGBg/TextContent");

  m_Center.node = root->Find("group/DialogCenter");
  m_Center.text = kParts.Part<engine::Text>(root, "group/DialogCenter/Text");

  if (!m_Normal.text.Get()) Log::Warning("[UITalk] The template has no \"group/DialogNormalBG/Text\"; lines type unseen");

  m_BtnDictionary = kParts.Part<engine::Button>(root, "btncidian");
  m_BtnMenu = kParts.Part<engine::Button>(root, "btnmenu");
  m_BtnClick = kParts.Part<engine::Button>(root, "BtnClick");
  if (!m_BtnClick.Get()) {
    // A template without its click area: the whole window takes the taps
    // through an invisible image, so its lines can still be completed.
    Log::Warning("[UITalk] The template has no button \"BtnClick\"; the whole window takes the taps");
    engine::Image* image = root->GetComponent<engine::Image>();
    if (!image) image = root->AddComponent<engine::Image>();
    if (image) image->SetAlpha(0);
    m_BtnClick = root->AddComponent<engine::Button>();
  }
  if (engine::Button* button = m_BtnClick.Get()) {
    // The tap reaches the window the talk system shows now, so a tap that
    // outlives an unloaded window finds nothing.
    button->OnClick().AddListener([] {
      if (TalkSystem* talk = Talk())
        if (UITalk* window = talk->Window()) window->OnClickAreaClick();
    });
    // Press and release time the long press that opens the quick menu.
    EventTriggerListener* relay = EventTriggerListener::Get(button->Owner());
    relay->onDown = [](engine::GameObject& go, engine::PointerEventData& data) {
      if (!IsOwnLeftPress(go, data)) return;
      if (UITalk* window = ShownWindow()) window->OnMaskButtonPointerDown(data.position.x);
    };
    relay->onUp = [](engine::GameObject& go, engine::PointerEventData& data) {
      if (!IsOwnLeftPress(go, data)) return;
      if (UITalk* window = ShownWindow()) window->OnMaskButtonPointerUp();
    };
  }
  if (engine::Button* menu = m_BtnMenu.Get()) menu->OnClick().AddListener([] {
      if (TalkSystem* talk = Talk())
        if (UITalk* window = talk->Window()) window->OnMenuClick();
    });
  // The glossary button opens the pop-up on the line's first term.
  if (engine::Button* glossary = m_BtnDictionary.Get()) {
    ButtonSoundEffect* sound = glossary->Owner().GetComponent<ButtonSoundEffect>();
    if (!sound) sound = glossary->Owner().AddComponent<ButtonSoundEffect>();
    sound->AddBtnClick([] {
      if (TalkSystem* talk = Talk()) talk->ShowDictionaryDetial(0);
    });
  }

  // The buttons start hidden: the first refresh decides.
  SetActiveOf(m_BtnDictionary, false);
  ShowLayout(kLayoutNormal);
}

void UITalk::Display() {
  BaseUIForm::Display();
  if (const TalkViewModel* page = std::any_cast<TalkViewModel>(&data)) RefreshView(*page);
  else SetMenuButton();
}

void UITalk::Redisplay() {
  BaseUIForm::Redisplay();
  if (const TalkViewModel* page = std::any_cast<TalkViewModel>(&data)) RefreshView(*page);
  else SetMenuButton();
}

void UITalk::Hiding() {
  BaseUIForm::Hiding();
  HideView();
}

UITalk::Panel* UITalk::PanelOf(std::int32_t layout) {
  switch (layout) {
    case kLayoutCenter: return &m_Center;
    case kLayoutCG: return &m_CG;
    case kLayoutMemory: return &m_Memory;
    default: return &m_Normal;
  }
}

void UITalk::ShowLayout(std::int32_t layout) {
  m_layout = layout;
  SetActive(m_Normal.node, layout == kLayoutNormal);
  SetActive(m_Memory.node, layout == kLayoutMemory);
  SetActive(m_CG.node, layout == kLayoutCG);
  SetActive(m_Center.node, layout == kLayoutCenter);
}

void UITalk::RefreshView(const TalkViewModel& page) {
  GameDataSystem* store = GameRegistry::Get<GameDataSystem>();
  const GameMenuSetting* settings = store ? store->GetgameMenuSetting() : nullptr;
  m_alpha = settings ? settings->DialogAlpha / 100.0f : 1.0f;
  if (m_alpha < 0) m_alpha = 0;
  if (m_alpha > 1) m_alpha = 1;

  if (page.isClearView) {
    // Between lines (a transition, a fade to black) the panel stays, but a
    // name plate with no name on it would float over the stage.
    ClearView();
    SetActive(m_Normal.plate, false);
    SetActive(m_Memory.plate, false);
    SetMenuButton();
    return;
  }

  // Lucency and unknown types have no panel of their own: shown in the
  // Normal layout, so the line still types and completes.
  const std::int32_t layout = page.UIType >= kLayoutCenter && page.UIType <= kLayoutMemory ? page.UIType : kLayoutNormal;
  ShowLayout(layout);
  Panel& panel = *PanelOf(layout);
  m_name = layout == kLayoutCenter ? std::string() : page.SpeakerName;
  m_content = page.Content;
  switch (layout) {
    case kLayoutCG:
      SetAlpha(panel.background, m_alpha);
      SetText(panel.name, m_name);
      break;
    case kLayoutNormal:
    case kLayoutMemory:
      SetAlpha(panel.background, m_alpha);
      SetAlpha(panel.plateBackground, m_alpha);
      SetActive(panel.plate, !m_name.empty());
      SetText(panel.name, m_name);
      break;
    default:
      if (engine::GameObject* node = panel.text.Get() ? &panel.text.Get()->Owner() : nullptr)
        node->SetAnchoredPosition({page.TextPosX, page.TextPosY});
      break;
  }
  m_hasDic = page.isHasDic;
  SetActiveOf(m_BtnDictionary, m_hasDic && !m_groupHidden);

  // A new line replaces whatever was typing before it.
  m_typing.Kill();
  engine::Text* target = panel.text.Get();
  TalkSystem* talk = Talk();
  AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const ENUM_SPEEDMODE mode = modes ? modes->CurSpeedMode() : ENUM_SPEEDMODE::Normal;
  if (page.isSelText || mode == ENUM_SPEEDMODE::SpeedForce || mode == ENUM_SPEEDMODE::SpeedRead) {
    // Shown whole, never typed: the skip modes lay the text out once.
    if (target) target->SetText(m_content);
    if (talk) {
      if (page.isSelText) talk->ChangeTextCompleteState(true);
      else if (mode == ENUM_SPEEDMODE::SpeedForce) talk->ForceTalkComplete();
      else talk->ReadTalkComplete();
    }
  } else {
    float duration = 0;
    if (modes) {
      // The typing time counts the final content, colour tags included.
      modes->SetTextLength(TextUnitLength(m_content));
      duration = modes->GetCurSpeedValue();
    }
    // An empty text (or no typing time) is shown at once and counts as typed.
    if (!m_typing.Start(target, m_content, duration, [this] { OnTextTweenComplete(); })) OnTextTweenComplete();
  }
  SetMenuButton();
}

void UITalk::SetMenuButton() {
  const GameDataSystem* store = GameRegistry::Get<GameDataSystem>();
  const GameGlobalData* global = store ? store->GameGlobalData() : nullptr;
  m_menuShown = !(global && global->IsRestrictMenu);
  SetActiveOf(m_BtnMenu, m_menuShown && !m_groupHidden);
}

void UITalk::ClearView() {
  m_typing.Kill();
  m_name.clear();
  m_content.clear();
  for (Panel* panel : {&m_Normal, &m_Memory, &m_CG, &m_Center}) {
    SetText(panel->name, m_name);
    SetText(panel->text, m_content);
  }
}

void UITalk::HideView() {
  SetActive(m_Normal.node, false);
  SetActive(m_Memory.node, false);
  SetActive(m_CG.node, false);
  SetActive(m_Center.node, false);
  SetActive(m_Normal.plate, false);
  SetActive(m_Memory.plate, false);
  ClearView();
}

void UITalk::Tick(float deltaTime) {
  m_typing.Advance(deltaTime);
  if (m_pressing && !m_longPressed) {
    m_pressTime += deltaTime;
    if (IsLongPress(m_pressTime)) OnMaskButtonLongPressComplete(m_pressX);
  }
}

void UITalk::OnMaskButtonPointerDown(float x) {
  m_pressing = true;
  m_longPressed = false;
  m_pressTime = 0;
  m_pressX = x;
}

void UITalk::OnMaskButtonPointerUp() { m_pressing = false; }

void UITalk::OnMaskButtonLongPressComplete(float x) {
  m_longPressed = true;
  TalkSystem* talk = Talk();
  if (talk && talk->isTextComplete()) {
    if (QuickMenuOpener) QuickMenuOpener(x < kQuickMenuSplitX);
  } else if (m_typing.IsPlaying()) {
    m_typing.Complete();
  }
}

void UITalk::OnClickAreaClick() {
  if (m_longPressed) {
    m_longPressed = false;
    return;
  }
  OnTap();
}

void UITalk::OnMenuClick() {
  if (MenuOpener) MenuOpener();
}

void UITalk::OnTap() {
  if (m_groupHidden) {
    // The first tap on a hidden window only brings it back.
    m_groupHidden = false;
    SetActive(m_Group, true);
    SetMenuButton();
    // Only a line with glossary words has the button to bring back.
    SetActiveOf(m_BtnDictionary, m_hasDic);
    return;
  }
  if (m_typing.IsPlaying()) {
    m_typing.Complete();
    return;
  }
  if (TalkSystem* talk = Talk()) talk->TalkComplete();
}

void UITalk::OnQuickMenuHideHandle() {
  m_groupHidden = true;
  SetActive(m_Group, false);
  SetActiveOf(m_BtnMenu, false);
  SetActiveOf(m_BtnDictionary, false);
}

void UITalk::TextTweenComplete() {
  if (m_typing.IsPlaying()) m_typing.Complete();
}

void UITalk::ResetTextTweenState() {
  if (TalkSystem* talk = Talk()) talk->ChangeTextCompleteState(false);
}

void UITalk::OnTextTweenComplete() {
  if (TalkSystem* talk = Talk()) talk->ChangeTextCompleteState(true);
}

}  // namespace avg
