/*
 * Binds the choice form's template parts, draws a page of answers and turns presses into calls on
 * the choice menu or the quick menu. Collect finds the parts and installs the handlers; Display
 * and Redisplay then read the page from `data` and pass it to RefreshView. Handlers look the
 * current form up at call time instead of capturing it. A press on the mask starts in
 * OnMaskButtonPointerDown, is advanced each frame by MaskPressTimer and ends in
 * OnMaskButtonPointerUp, with m_pressing and m_longPressed as the shared state.
 */
#include "src/story/choice/UIMenuSet.h"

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
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/choice/MenuSetViewModel.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"
#include "src/ui/widgets/PointerWidgets.h"

namespace avg {

namespace {

MenuSetSystem* Menus() {
  return GameRegistry::Get<MenuSetSystem>();
}

// The choice form on screen now: a tap that outlives an unloaded form finds
// nothing.
UIMenuSet* Shown() {
  MenuSetSystem* menus = Menus();
  return menus ? menus->Form() : nullptr;
}

// Collect warns of the missing controls that matter itself.
constexpr FormParts kParts{};

// Binds a click through the button's sound companion (added, silent, when
// the template has none), so the sound plays after the handler.
void BindWithSound(engine::Button* button, std::function<void()> handler) {
  if (!button) return;
  ButtonSoundEffect* sound = button->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = button->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

// Presses count with the left button on the mask itself.
bool IsOwnLeftPress(const engine::GameObject& mask, const engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return false;
  // A release goes to the object that took the press; a press is checked
  // against what the pointer hit.
  const engine::GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
  // Accepts the event when nothing was hit, when a press target is already recorded, or when the
  // hit is the mask itself. A fresh press whose raycast hit some other object is refused.
  return !hit || data.pointerPress.Get() || hit == &mask;
}

// Times a press on the mask while it lasts.
class MaskPressTimer : public engine::Component {
 public:
  void Update() override {
    // Unscaled time keeps the hold duration the same when the game's time scale changes.
    if (UIMenuSet* form = Shown(); form && form->IsPressing()) form->TickPress(engine::Time::UnscaledDeltaTime());
  }
};

}  // namespace

void UIMenuSet::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  menuGroupTransf = root->Find("group");
  // Position 0 maps to "group/Menu1" and its label "group/Menu1/Text"; the handler captures just
  // the position, which OnAnswer later turns back into the key.
  for (int i = 0; i < kAnswers; ++i) {
    const std::string path = "group/Menu" + std::to_string(i + 1);
    BtnMenu[static_cast<std::size_t>(i)] = kParts.Part<engine::Button>(root, path);
    MenuText[static_cast<std::size_t>(i)] = kParts.Part<engine::Text>(root, path + "/Text");
    if (!BtnMenu[static_cast<std::size_t>(i)].Get())
      Log::Warning("[UIMenuSet] The template has no button \"{0}\"; that answer cannot be shown", path);
    BindWithSound(BtnMenu[static_cast<std::size_t>(i)].Get(), [i] {
      if (UIMenuSet* form = Shown()) form->OnAnswer(i);
    });
  }
  // There is one anchor set for each count of two, three and four answers; a missing anchor leaves
  // an empty Ref, which RefreshView skips.
  for (int i = 0; i < 2; ++i) Two[static_cast<std::size_t>(i)] = root->Find("two/" + std::to_string(i + 1));
  for (int i = 0; i < 3; ++i) Three[static_cast<std::size_t>(i)] = root->Find("three/" + std::to_string(i + 1));
  for (int i = 0; i < 4; ++i) Four[static_cast<std::size_t>(i)] = root->Find("four/" + std::to_string(i + 1));

  BtnMask = kParts.Part<engine::Button>(root, "Mask");
  if (engine::Button* mask = BtnMask.Get()) {
    // A plain click on the mask does nothing; only its long press counts.
    EventTriggerListener* relay = EventTriggerListener::Get(mask->Owner());
    relay->onDown = [](engine::GameObject& go, engine::PointerEventData& data) {
      if (!IsOwnLeftPress(go, data)) return;
      if (UIMenuSet* form = Shown()) form->OnMaskButtonPointerDown(data.position.x);
    };
    relay->onUp = [](engine::GameObject& go, engine::PointerEventData& data) {
      if (!IsOwnLeftPress(go, data)) return;
      if (UIMenuSet* form = Shown()) form->OnMaskButtonPointerUp();
    };
    // The pointer events report only the press and the release, so this component supplies the
    // time that passes between them.
    mask->Owner().AddComponent<MaskPressTimer>();
  }
  BtnMenuButton = kParts.Part<engine::Button>(root, "btnmenu");
  BindWithSound(BtnMenuButton.Get(), [] {
    if (UIMenuSet* form = Shown()) form->OnMenuClick();
  });
  // The buttons stay hidden until RefreshView has a page, so the template's placeholder answers
  // are not seen.
  for (auto& button : BtnMenu)
    if (engine::Button* b = button.Get()) b->Owner().SetActive(false);
}

void UIMenuSet::Display() {
  BaseUIForm::Display();
  // The pointer form of any_cast gives null, not an exception, when `data` is empty or holds
  // another type.
  if (const MenuSetViewModel* page = std::any_cast<MenuSetViewModel>(&data)) RefreshView(*page);
  else RefreshView(MenuSetViewModel{});  // no page: no answer shown
}

void UIMenuSet::Redisplay() {
  BaseUIForm::Redisplay();
  if (const MenuSetViewModel* page = std::any_cast<MenuSetViewModel>(&data)) RefreshView(*page);
  else RefreshView(MenuSetViewModel{});  // no page: no answer shown
}

void UIMenuSet::Hiding() { BaseUIForm::Hiding(); }

void UIMenuSet::RefreshView(const MenuSetViewModel& page) {
  // A new page drops a press in progress and brings a hidden group back; without that, the new
  // answers would be activated inside an inactive group and stay invisible.
  m_pressing = false;
  m_longPressed = false;
  if (m_groupHidden) SetGroupShown(true);
  for (auto& button : BtnMenu)
    if (engine::Button* b = button.Get()) b->Owner().SetActive(false);
  // Maps each display slot to an answer position. With answers at 0 and 2, it holds 0 and 2 in its
  // first two slots and m_shown is 2.
  std::array<int, kAnswers> shown{};
  m_shown = 0;
  for (int i = 0; i < kAnswers; ++i) {
    const std::string& text = page.Text(i);
    if (text.empty()) continue;
    const auto at = static_cast<std::size_t>(i);
    if (engine::Text* label = MenuText[at].Get()) {
      label->SetText(text);
      label->SetColor(page.Selected(i) ? kSeenColor : kNewColor);
    }
    if (engine::Button* b = BtnMenu[at].Get()) b->Owner().SetActive(true);
    shown[static_cast<std::size_t>(m_shown++)] = i;
  }
  // The shown buttons take the anchors of their count in order, so an
  // answer left out leaves no gap.
  const engine::Ref<engine::GameObject>* anchors = nullptr;
  switch (m_shown) {
    case 2: anchors = Two.data(); break;
    case 3: anchors = Three.data(); break;
    case 4: anchors = Four.data(); break;
    default: return;  // 0 or 1: where the template puts it
  }
  // Slot k takes anchor k: in the case of answers 0 and 2, button 0 goes to "two/1" and button 2
  // to "two/2".
  for (int k = 0; k < m_shown; ++k) {
    engine::GameObject* anchor = anchors[k].Get();
    engine::Button* button = BtnMenu[static_cast<std::size_t>(shown[static_cast<std::size_t>(k)])].Get();
    if (anchor && button) button->Owner().SetLocalPosition(anchor->LocalPosition());
  }
}

void UIMenuSet::OnAnswer(int position) {
  // Both forms of the answer are passed: position 2 goes out as "Menu3" for the jump lookup and as
  // 2 for the seen mark.
  if (MenuSetSystem* menus = Menus()) menus->OnMenuClick(MenuSetSystem::MenuKey(position), position);
}

void UIMenuSet::OnMenuClick() {
  if (UITalk::MenuOpener) UITalk::MenuOpener();
}

// The x of the press is kept because the quick menu opens later, from the timer, where no pointer
// event is at hand.
void UIMenuSet::OnMaskButtonPointerDown(float x) {
  m_pressing = true;
  m_longPressed = false;
  m_pressTime = 0;
  m_pressX = x;
}

void UIMenuSet::TickPress(float deltaTime) {
  // Once the long press has fired, m_longPressed stops the timer, so holding on does not open the
  // quick menu again every frame.
  if (!m_pressing || m_longPressed) return;
  m_pressTime += deltaTime;
  if (UITalk::IsLongPress(m_pressTime)) OnMaskButtonLongPressComplete();
}

void UIMenuSet::OnMaskButtonLongPressComplete() {
  m_longPressed = true;
  // Runs while the pointer is still down. The argument is true when the press began at an x below
  // the split and false at or above it.
  if (UITalk::QuickMenuOpener) UITalk::QuickMenuOpener(m_pressX < UITalk::kQuickMenuSplitX);
}

void UIMenuSet::OnMaskButtonPointerUp() {
  // Only a short press restores the answers; the release that ends a long press leaves the group
  // as it is, so it cannot undo a hide made by the quick menu. A release without a recorded press
  // changes nothing.
  if (m_pressing && !UITalk::IsLongPress(m_pressTime)) SetGroupShown(true);
  m_pressing = false;
  m_pressTime = 0;
}

void UIMenuSet::OnQuickMenuHideHandle() { SetGroupShown(false); }

// Hides or shows the answers and the menu button together. The mask is left active on purpose of
// the short press that must bring them back, and it sits outside "group", so hiding the group does
// not take it along.
void UIMenuSet::SetGroupShown(bool shown) {
  m_groupHidden = !shown;
  if (engine::GameObject* group = menuGroupTransf.Get()) group->SetActive(shown);
  if (engine::Button* menu = BtnMenuButton.Get()) menu->Owner().SetActive(shown);
}

// An out-of-range position or a missing button counts as not shown. The flag read is the button's
// own, which SetGroupShown does not change.
bool UIMenuSet::IsAnswerShown(int position) const {
  const engine::Button* b = position >= 0 && position < kAnswers ? BtnMenu[static_cast<std::size_t>(position)].Get() : nullptr;
  return b && b->Owner().ActiveSelf();
}

// RefreshView does not clear the labels of unused answers, so an old text can still be returned;
// check IsAnswerShown first when that matters.
std::string UIMenuSet::AnswerText(int position) const {
  const engine::Text* t = position >= 0 && position < kAnswers ? MenuText[static_cast<std::size_t>(position)].Get() : nullptr;
  return t ? std::string(t->GetText()) : std::string();
}

engine::Color UIMenuSet::AnswerColor(int position) const {
  const engine::Text* t = position >= 0 && position < kAnswers ? MenuText[static_cast<std::size_t>(position)].Get() : nullptr;
  // A missing label or a bad position gives the clear colour, which differs from both the seen and
  // the new colour.
  return t ? t->GetColor() : engine::Color::Clear();
}

engine::Vec3 UIMenuSet::AnswerPosition(int position) const {
  const engine::Button* b = position >= 0 && position < kAnswers ? BtnMenu[static_cast<std::size_t>(position)].Get() : nullptr;
  // The zero vector is the fallback, so it can also be a real position; it does not prove that the
  // button is missing.
  return b ? b->Owner().LocalPosition() : engine::Vec3{};
}

}  // namespace avg
