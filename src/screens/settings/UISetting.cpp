/*
 * Connects the controls of the settings template to GameSettingSystem and paints the system's
 * records onto them. Collect finds the controls by path, groups the boxes that exclude each other
 * and attaches the handlers; a control that is not found stays empty and later code skips it. A
 * user's change runs from the control through its handler to a system method and into the live
 * settings, while a tab click asks the system for a new record, which Display or Redisplay paints
 * through Refresh. Painting moves the same sliders the user moves, so m_refreshing mutes their
 * handlers meanwhile. Collect has to run before a record is painted, as it also fills the slider
 * map used for the sound tab.
 */
#include "src/screens/settings/UISetting.h"

#include <any>
#include <cmath>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/settings/UISettingViewModel.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

// Looked up at each use, so the form keeps no pointer to the system. Callers test for null and
// then do nothing.
GameSettingSystem* System() {
  GameSettingSystem* system = GameRegistry::Get<GameSettingSystem>();
  if (!system) Log::Error("[UISetting] No settings system; the control does nothing");
  return system;
}

constexpr FormParts kParts{.missingChild = "[UISetting] The template has no \"{0}\" under \"{1}\"",
                           .missingPart = "[UISetting] \"{0}\" lacks the part the form needs"};

// The object that holds a panel's rows: its scroll view's content, else its
// single child.
engine::GameObject* PanelContent(engine::GameObject* panel, engine::ScrollRect* scroll) {
  // The control paths in Collect are relative to the object returned here, not to the panel. A
  // null panel gives null without a log of its own.
  if (scroll && scroll->Content()) return scroll->Content();
  if (panel && panel->ChildCount() > 0) return panel->Child(0);
  if (panel) Log::Error("[UISetting] Panel \"{0}\" has no content", panel->Name());
  return nullptr;
}

std::unique_ptr<UISettingCheckBox> CheckBox(engine::GameObject* content, std::string_view path) {
  // A null result marks a box that is not in the template; Bind and SetState accept it, so one
  // absent box does not stop the rest of the form.
  engine::GameObject* owner = kParts.Child(content, path);
  return owner ? std::make_unique<UISettingCheckBox>(*owner, "icon") : nullptr;
}

std::unique_ptr<UISettingButton> TabButton(engine::GameObject* root, std::string_view path) {
  engine::GameObject* owner = kParts.Child(root, path);
  return owner ? std::make_unique<UISettingButton>(*owner) : nullptr;
}

void Bind(const std::unique_ptr<UISettingCheckBox>& box, std::function<void()> action) {
  if (box) box->AddAction(std::move(action));
}

void BindButton(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  // Clicks go through the sound component instead of straight to the button. One already on the
  // object is reused, so a button does not get two.
  ButtonSoundEffect* sound = button->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = button->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(action));
}

// In a refresh the range is set before the value, so the new value meets the new limits and not
// those of the previous record.
void SetRange(const engine::Ref<engine::Slider>& slider, float min, float max) {
  if (engine::Slider* s = slider.Get()) {
    s->SetMinValue(min);
    s->SetMaxValue(max);
  }
}

void SetValue(const engine::Ref<engine::Slider>& slider, float value) {
  if (engine::Slider* s = slider.Get()) s->SetValue(value);
}

void SetState(const std::unique_ptr<UISettingCheckBox>& box, bool state) {
  if (box) box->SetState(state);
}

void Show(const engine::Ref<engine::GameObject>& object, bool state) {
  if (engine::GameObject* o = object.Get()) o->SetActive(state);
}

}  // namespace

// Worked out on each call, because the same form can be opened at the title and inside a story.
// With no process manager or no current process the answer is Normal.
UIFormShowMode UISetting::GetFormShowMode() const {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  const bool atTitle = current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
  return atTitle ? UIFormShowMode::HideOther : UIFormShowMode::Normal;
}

void UISetting::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  engine::GameObject* root = transform();
  // Without a root no control is found and no handler attached; the members stay empty and a later
  // refresh changes nothing on screen.
  if (!root) return;

  // ---- the game tab
  transfGameSetting = engine::Ref<engine::GameObject>(kParts.Child(root, "GameSetting"));
  _gamesettingScrollRect = engine::Ref<engine::ScrollRect>(kParts.Part<engine::ScrollRect>(root, "GameSetting"));
  engine::GameObject* game = PanelContent(transfGameSetting.Get(), _gamesettingScrollRect.Get());
  // The tab buttons are looked up from the root, not from the panel content, so hiding a panel
  // does not hide the button that brings it back.
  btnGameSetting = TabButton(root, "youxisheding");
  settingYidu = CheckBox(game, "kuaijinmoshi/yidu");
  settingQiangzhi = CheckBox(game, "kuaijinmoshi/qiangzhi");
  settingQuickon = CheckBox(game, "kuaijiecaidan/quickon");
  settingQuickoff = CheckBox(game, "kuaijiecaidan/quickoff");
  sliderDuihuachuangkou = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(game, "duihuachuangkou/dingweitiao"));
  sliderWenzisudu = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(game, "wenzisudu/dingweitiao"));
  settingFeelon = CheckBox(game, "haoganshangsheng/feelon");
  settingFeeloff = CheckBox(game, "haoganshangsheng/feeloff");
  sliderYidukuaijinsudu = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(game, "yidukuaijinsudu/dingweitiao"));
  settingYiduon = CheckBox(game, "yidukuaijinmoshi/on");
  settingYiduoff = CheckBox(game, "yidukuaijinmoshi/off");
  sliderQiangzhikuaijinsudu =
      engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(game, "qiangzhikuaijinsudu/dingweitiao"));
  settingQiangzhion = CheckBox(game, "qiangzhikuaijinmoshi/on");
  settingQiangzhioff = CheckBox(game, "qiangzhikuaijinmoshi/off");
  sliderZidongsudu = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(game, "zidongsudu/dingweitiao"));
  settingZidongon = CheckBox(game, "zidongmoshi/on");
  settingZidongoff = CheckBox(game, "zidongmoshi/off");

  // ---- the sound tab
  transfSoundSetting = engine::Ref<engine::GameObject>(kParts.Child(root, "SoundSetting"));
  _soundsettingScrollRect = engine::Ref<engine::ScrollRect>(kParts.Part<engine::ScrollRect>(root, "SoundSetting"));
  engine::GameObject* sound = PanelContent(transfSoundSetting.Get(), _soundsettingScrollRect.Get());
  btnSoundSetting = TabButton(root, "shengyinsheding");
  sliderBGM = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, "BGM/dingweitiao"));
  sliderSound = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, "yinxiao/dingweitiao"));
  sliderMovie = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, "yingpian/dingweitiao"));
  sliderVoice = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, "yuyin_slider/dingweitiao"));
  settingAllon = CheckBox(sound, "yuyin_checkbox/on");
  settingAlloff = CheckBox(sound, "yuyin_checkbox/off");
  for (std::size_t i = 0; i < kRoleCodes.size(); ++i)
    sliderSoundRoles[i] =
        engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, std::string(kRoleCodes[i]) + "/dingweitiao"));
  sliderSoundother = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(sound, "other/dingweitiao"));

  // ---- buttons and panels of the form
  btnHelperSetting = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "jiaoxueshouce/button"));
  btnReset = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "chushihua"));
  btnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "fanhui"));
  transfHelperSetting = engine::Ref<engine::GameObject>(kParts.Child(root, "HelpSetting"));
  // Looked up inside the help panel itself, so it is shown and hidden with that panel; a click on
  // it closes the panel again.
  btnHelperImg = engine::Ref<engine::Button>(kParts.Part<engine::Button>(transfHelperSetting.Get(), "helpimg"));

  // ---- groups: in each one highlight or icon shows at a time
  m_tabGroup = std::make_unique<UISettingButtonGroup>(
      std::vector<UISettingButton*>{btnGameSetting.get(), btnSoundSetting.get()});
  // The groups take raw pointers to boxes owned by the form's members. They can be built only
  // after all the boxes above exist, and a box must not be replaced while its group is in use.
  auto group = [this](std::initializer_list<UISettingCheckBox*> boxes) {
    m_checkGroups.push_back(std::make_unique<UISettingCheckBoxGroup>(std::vector<UISettingCheckBox*>(boxes)));
    // The vector holds unique_ptrs, so this raw pointer stays valid when later groups make the
    // vector grow; settingRoleState depends on that.
    return m_checkGroups.back().get();
  };
  // These two exclude each other, matching the system, which writes both mode flags on either
  // click.
  group({settingYidu.get(), settingQiangzhi.get()});
  group({settingQuickon.get(), settingQuickoff.get()});
  group({settingFeelon.get(), settingFeeloff.get()});
  group({settingYiduon.get(), settingYiduoff.get()});
  group({settingQiangzhion.get(), settingQiangzhioff.get()});
  group({settingZidongon.get(), settingZidongoff.get()});
  settingRoleState = group({settingAllon.get(), settingAlloff.get()});

  // ---- handlers
  if (btnGameSetting) btnGameSetting->AddAction([this] { OnGameSettingClick(); });
  if (btnSoundSetting) btnSoundSetting->AddAction([this] { OnSoundSettingClick(); });
  Bind(settingYidu, [this] { OnSettingReadClick(); });
  Bind(settingQiangzhi, [this] { OnSettingForceClick(); });
  Bind(settingQuickon, [this] { OnSettingQuickonClick(); });
  Bind(settingQuickoff, [this] { OnSettingQuickoffClick(); });
  Bind(settingFeelon, [this] { OnSettingFeelingEffectOnClick(); });
  Bind(settingFeeloff, [this] { OnSettingFeelingEffectOffClick(); });
  Bind(settingYiduon, [this] { OnSettingReadOnClick(); });
  Bind(settingYiduoff, [this] { OnSettingReadOffClick(); });
  Bind(settingQiangzhion, [this] { OnSettingForceOnClick(); });
  Bind(settingQiangzhioff, [this] { OnSettingForceOffClick(); });
  Bind(settingZidongon, [this] { OnSettingAutoOnClick(); });
  Bind(settingZidongoff, [this] { OnSettingAutoOffClick(); });
  Bind(settingAllon, [this] { OnSettingVoiceOn(); });
  Bind(settingAlloff, [this] { OnSettingVoiceOff(); });
  auto onSlide = [](const engine::Ref<engine::Slider>& slider, std::function<void(float)> handler) {
    // An absent slider gets no listener. The handlers passed in below have to test m_refreshing
    // themselves, as nothing here filters out changes made by a refresh.
    if (engine::Slider* s = slider.Get()) s->OnValueChanged().AddListener(std::move(handler));
  };
  onSlide(sliderDuihuachuangkou, [this](float v) { OnSettingDialogAlphaChangeValue(v); });
  onSlide(sliderWenzisudu, [this](float v) { OnSettingTextSpeedChangeValue(v); });
  onSlide(sliderYidukuaijinsudu, [this](float v) { OnSettingReadModeSpeedChangeValue(v); });
  onSlide(sliderQiangzhikuaijinsudu, [this](float v) { OnSettingForceModeSpeedChangeValue(v); });
  onSlide(sliderZidongsudu, [this](float v) { OnSettingAutoModeSpeedChangeValue(v); });
  onSlide(sliderBGM, [this](float v) { OnSettingBGMChangeValue(v); });
  onSlide(sliderSound, [this](float v) { OnSettingEffectChangeValue(v); });
  onSlide(sliderMovie, [this](float v) { OnSettingMovieVolChangeValue(v); });
  onSlide(sliderVoice, [this](float v) { OnSettingVoiceChangeValue(v); });

  // The map serves twice: the loop below takes the remaining sliders from it to attach their
  // handlers, and RefreshSoundTab finds the slider of each stored volume through it.
  _sliderDic[ENUM_VOICESETTING_ITEM::BGMVol] = sliderBGM;
  _sliderDic[ENUM_VOICESETTING_ITEM::EffectVol] = sliderSound;
  _sliderDic[ENUM_VOICESETTING_ITEM::MovieVol] = sliderMovie;
  _sliderDic[ENUM_VOICESETTING_ITEM::VoiceVol] = sliderVoice;
  for (std::size_t i = 0; i < kRoleCodes.size(); ++i) {
    // Pairs sliders with items by position: index 0 is GarvVol and index 2 the item numbered two
    // higher. The order of kRoleCodes therefore has to follow the enum without gaps, or a slider
    // would change another item's volume.
    const auto item = static_cast<ENUM_VOICESETTING_ITEM>(static_cast<int>(ENUM_VOICESETTING_ITEM::GarvVol) + i);
    _sliderDic[item] = sliderSoundRoles[i];
  }
  _sliderDic[ENUM_VOICESETTING_ITEM::OtherVol] = sliderSoundother;
  // One handler per character or other slider: one move stores and notifies once.
  for (const auto& [item, slider] : _sliderDic) {
    // These four were given their own handlers above; a second listener here would also report
    // them through the per-item volume event.
    if (item == ENUM_VOICESETTING_ITEM::BGMVol || item == ENUM_VOICESETTING_ITEM::EffectVol ||
        item == ENUM_VOICESETTING_ITEM::MovieVol || item == ENUM_VOICESETTING_ITEM::VoiceVol)
      continue;
    // The key is copied into the lambda because the loop variable is gone by the time the slider
    // moves.
    onSlide(slider, [this, key = item](float v) { OnSettingRoleVoiceChangeValue(key, v); });
  }

  BindButton(btnHelperSetting.Get(), [this] { OnHelpSettingClick(); });
  BindButton(btnHelperImg.Get(), [this] { OnHelpMaskClick(); });
  // Only asks; the defaults are restored after the dialog is confirmed, and the form then gets a
  // new record.
  BindButton(btnReset.Get(), [] {
    if (GameSettingSystem* system = System()) system->ResetUISetting();
  });
  // The form does not close itself: SaveSettingData writes the main data and then closes it, so
  // closing by another way would skip the write.
  BindButton(btnReturn.Get(), [] {
    if (GameSettingSystem* system = System()) system->SaveSettingData();
  });
}

void UISetting::Display() {
  // The base class goes first, so the panels chosen by the refresh are not overwritten by the
  // general showing of the form.
  BaseUIForm::Display();
  Refresh();
}

void UISetting::Hiding() { BaseUIForm::Hiding(); }

void UISetting::Redisplay() {
  BaseUIForm::Redisplay();
  Refresh();
}

void UISetting::Refresh() {
  // The pointer form of any_cast gives null instead of throwing when data is empty or holds
  // another type, and the form then keeps what it shows. What is painted is the record last handed
  // over, not the live settings.
  if (const auto* view = std::any_cast<UISettingViewModel>(&data)) RefreshView(*view);
}

// Null covers both an item that is not in the map and an item whose slider was not found, so
// callers need one test.
engine::Slider* UISetting::SoundSlider(ENUM_VOICESETTING_ITEM item) const {
  auto it = _sliderDic.find(item);
  return it == _sliderDic.end() ? nullptr : it->second.Get();
}

void UISetting::RefreshView(const UISettingViewModel& view) {
  // Mutes the slider handlers while values are painted. Without it a refresh could store what it
  // shows: a ratio of 0.333 with a maximum of 100 is painted as 33.3, and the music handler would
  // floor that to 33 and store 0.33. A new slider handler needs the same test.
  m_refreshing = true;
  // All panels go off and both tabs are reset before one is chosen, so a change of tab leaves a
  // single panel visible. Any refresh also closes an open help panel.
  Show(transfGameSetting, false);
  Show(transfSoundSetting, false);
  Show(transfHelperSetting, false);
  if (btnGameSetting) btnGameSetting->Reset();
  if (btnSoundSetting) btnSoundSetting->Reset();
  if (view.SettingCata == ENUM_SETTING_CATALOGUE::GameSetting) RefreshGameTab(view);
  else if (view.SettingCata == ENUM_SETTING_CATALOGUE::VoiceSetting) RefreshSoundTab(view);
  // Has to be reached on every path: a return added above it would leave the sliders deaf to the
  // user.
  m_refreshing = false;
}

void UISetting::RefreshGameTab(const UISettingViewModel& view) {
  Show(transfGameSetting, true);
  if (btnGameSetting) btnGameSetting->SetActive(true);
  // Moves the list back to its start on each refresh, so it also jumps there after a reset and not
  // only on a change of tab.
  if (engine::ScrollRect* scroll = _gamesettingScrollRect.Get())
    if (engine::GameObject* content = scroll->Content()) content->SetLocalPosition({0, 0, 0});
  // All five ranges are set before the first value below. A range the table did not supply comes
  // from the defaults of the record.
  SetRange(sliderDuihuachuangkou, static_cast<float>(view.minTalkUIAlpha), static_cast<float>(view.maxTalkUIAlpha));
  SetRange(sliderWenzisudu, static_cast<float>(view.minTalkSpeed), static_cast<float>(view.maxTalkSpeed));
  SetRange(sliderYidukuaijinsudu, static_cast<float>(view.minReadSpeed), static_cast<float>(view.maxReadSpeed));
  SetRange(sliderQiangzhikuaijinsudu, static_cast<float>(view.minForceSpeed), static_cast<float>(view.maxForceSpeed));
  SetRange(sliderZidongsudu, static_cast<float>(view.minAutoSpeed), static_cast<float>(view.maxAutoSpeed));
  SetState(settingYidu, view.isRead);
  SetState(settingQiangzhi, view.isForce);
  SetState(settingQuickon, view.isShowQuickMenu);
  SetState(settingQuickoff, !view.isShowQuickMenu);
  // The opacity and the speeds are stored in slider units, so they are set as they come, without
  // the scaling the volumes need.
  SetValue(sliderDuihuachuangkou, view.TalkUIAlpha);
  SetValue(sliderWenzisudu, view.TalkSpeed);
  SetValue(sliderYidukuaijinsudu, view.ReadSpeed);
  SetValue(sliderQiangzhikuaijinsudu, view.ForceSpeed);
  // The auto speed is set like the other four, so a reset shows its default.
  SetValue(sliderZidongsudu, view.AutoSpeed);
  SetState(settingFeelon, view.isFeelingEffectShow);
  SetState(settingFeeloff, !view.isFeelingEffectShow);
  // The boxes show the opposite of the stored flag: isPauseByRead true ticks "off", false ticks
  // "on". The click handlers invert it in the same way, and the two places have to agree.
  SetState(settingYiduon, !view.isPauseByRead);
  SetState(settingYiduoff, view.isPauseByRead);
  SetState(settingQiangzhion, !view.isPauseByForce);
  SetState(settingQiangzhioff, view.isPauseByForce);
  SetState(settingZidongon, !view.isPauseByAuto);
  SetState(settingZidongoff, view.isPauseByAuto);
}

void UISetting::RefreshSoundTab(const UISettingViewModel& view) {
  if (btnSoundSetting) btnSoundSetting->SetActive(true);
  Show(transfSoundSetting, true);
  if (engine::ScrollRect* scroll = _soundsettingScrollRect.Get())
    if (engine::GameObject* content = scroll->Content()) {
      // The pivot goes first, so that the zero position below is applied with the new pivot
      // already in place.
      content->SetPivot({0, 1});
      content->SetLocalPosition({0, 0, 0});
    }
  // Only items in the record are touched; a volume the system left out, for instance for want of a
  // table row, keeps its slider as it was.
  for (const auto& [item, value] : view.VolParamDic) {
    if (item == ENUM_VOICESETTING_ITEM::VoiceState) {
      // Comparing with exactly 0 works because ChangeVolState stores exactly 1.0 or 0.0; any other
      // value would count as on.
      SetState(settingAllon, value != 0);
      SetState(settingAlloff, value == 0);
      continue;
    }
    engine::Slider* slider = SoundSlider(item);
    if (!slider) continue;
    // Both limits go in before the value. The value is already in slider units: a ratio of 0.8
    // with a maximum of 100 arrives as 80.
    if (auto min = view.minVolParamDic.find(item); min != view.minVolParamDic.end())
      slider->SetMinValue(static_cast<float>(min->second));
    if (auto max = view.maxVolParamDic.find(item); max != view.maxVolParamDic.end())
      slider->SetMaxValue(static_cast<float>(max->second));
    slider->SetValue(value);
  }
}

// ---- handlers

void UISetting::OnGameSettingClick() {
  // The click does not switch panels itself. The system remembers the tab and shows the form again
  // with a new record, and RefreshView then changes the panels.
  if (GameSettingSystem* s = System()) s->ShowUISetting(ENUM_SETTING_CATALOGUE::GameSetting);
}
void UISetting::OnSoundSettingClick() {
  if (GameSettingSystem* s = System()) s->ShowUISetting(ENUM_SETTING_CATALOGUE::VoiceSetting);
}
// Sends no new record: the system only changes its two mode flags, and the box group takes care of
// which icon shows.
void UISetting::OnSettingReadClick() {
  if (GameSettingSystem* s = System()) s->ChangeGameSpeedRead();
}
void UISetting::OnSettingForceClick() {
  if (GameSettingSystem* s = System()) s->ChangeGameSpeedForce();
}
// The on and off boxes are two views of one stored flag, so each has a handler that passes a fixed
// value.
void UISetting::OnSettingQuickonClick() {
  if (GameSettingSystem* s = System()) s->ChangeQuickShow(true);
}
void UISetting::OnSettingQuickoffClick() {
  if (GameSettingSystem* s = System()) s->ChangeQuickShow(false);
}
void UISetting::OnSettingFeelingEffectOnClick() {
  if (GameSettingSystem* s = System()) s->ChangeFeelingShow(true);
}
void UISetting::OnSettingFeelingEffectOffClick() {
  if (GameSettingSystem* s = System()) s->ChangeFeelingShow(false);
}
// "On" keeps the mode going after an interruption: the pause switch is off.
void UISetting::OnSettingReadOnClick() {
  if (GameSettingSystem* s = System()) s->ChangeReadModePauseValue(false);
}
// "Off" stores true, since the stored flag says that the mode ends at an interruption.
void UISetting::OnSettingReadOffClick() {
  if (GameSettingSystem* s = System()) s->ChangeReadModePauseValue(true);
}
void UISetting::OnSettingForceOnClick() {
  if (GameSettingSystem* s = System()) s->ChangeForceModePauseValue(false);
}
void UISetting::OnSettingForceOffClick() {
  if (GameSettingSystem* s = System()) s->ChangeForceModePauseValue(true);
}
void UISetting::OnSettingAutoOnClick() {
  if (GameSettingSystem* s = System()) s->ChangeAutoModePauseValue(false);
}
void UISetting::OnSettingAutoOffClick() {
  if (GameSettingSystem* s = System()) s->ChangeAutoModePauseValue(true);
}
// Changes only the voice switch; the voice and character volumes keep their values for when voices
// are turned on again.
void UISetting::OnSettingVoiceOn() {
  if (GameSettingSystem* s = System()) s->ChangeVolState(true);
}
void UISetting::OnSettingVoiceOff() {
  if (GameSettingSystem* s = System()) s->ChangeVolState(false);
}
// The help panel is the form's own business: the system is not told, and the record has no field
// for it.
void UISetting::OnHelpSettingClick() { Show(transfHelperSetting, true); }
void UISetting::OnHelpMaskClick() { Show(transfHelperSetting, false); }

void UISetting::OnSettingDialogAlphaChangeValue(float value) {
  if (m_refreshing) return;
  // Whole steps only: a slider at 57.8 is stored as 57.
  if (GameSettingSystem* s = System()) s->ChangeDialogAlphaValue(std::floor(value));
}
void UISetting::OnSettingTextSpeedChangeValue(float value) {
  if (m_refreshing) return;
  // Unlike the opacity, the text speed keeps its fraction, and so do the three mode speeds below.
  if (GameSettingSystem* s = System()) s->ChangeTextSpeedValue(value);
}
void UISetting::OnSettingReadModeSpeedChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeReadModeSpeedValue(value);
}
void UISetting::OnSettingForceModeSpeedChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeForceModeSpeedValue(value);
}
void UISetting::OnSettingAutoModeSpeedChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeAutoModeSpeedValue(value);
}
void UISetting::OnSettingBGMChangeValue(float value) {
  if (m_refreshing) return;
  // Floored before the system divides by the maximum: 45.9 of 100 becomes 45 and is stored as
  // 0.45. The effect, movie and voice sliders follow the same rule.
  if (GameSettingSystem* s = System()) s->ChangeBGMVolValue(std::floor(value));
}
void UISetting::OnSettingEffectChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeEffectVolValue(std::floor(value));
}
void UISetting::OnSettingMovieVolChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeMovieVolValue(std::floor(value));
}
void UISetting::OnSettingVoiceChangeValue(float value) {
  if (m_refreshing) return;
  if (GameSettingSystem* s = System()) s->ChangeVoiceVolValue(std::floor(value));
}
void UISetting::OnSettingRoleVoiceChangeValue(ENUM_VOICESETTING_ITEM key, float value) {
  if (m_refreshing) return;
  // Passed on without flooring, so 45.9 of 100 is stored as 0.459. The key is the item bound to
  // this slider in Collect, and it tells the shared handler whose volume changed.
  if (GameSettingSystem* s = System()) s->ChangeVolValue(key, value);
}

}  // namespace avg
