#pragma once
// The player's name for the protagonist. Two places ask for it: a story
// command (the story's batch waits until a name is confirmed) and the
// chapter screen's name button (the name goes to the chapter about to
// start). The system pre-fills the form, checks a typed name against the
// character rules, the length limit and the word list of the built-in text
// resource "SensitiveWord", asks for confirmation and hands the confirmed
// name on. Leaving the form from a story returns to the title.
//
// Created with the system manager and reached as NameInputSystem::Instance().
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/runner/BatchTicket.h"

namespace avg {

enum class NameInputSystemState { Action = 0, XJL = 1 };

// The form's page data.
struct NameInputViewModel {
  std::string Name;
  std::string Tip;
};

class NameInputSystem {
 public:
  // Names of at most this many 16-bit text units pass.
  static constexpr std::size_t kMaxNameUnits = 5;

  NameInputSystem();
  // The running game's name input; null without a system manager.
  static NameInputSystem* Instance();

  // From the story command: pre-filled with the stored player name, or the
  // default name. `ticket` reports the command's end once a name is confirmed.
  void OpenUIByAction(std::optional<BatchTicket> ticket = std::nullopt);
  // From the chapter screen: pre-filled with the stored player name, or empty.
  void OpenUIByXJL();
  void OpenUI();

  // The form's actions.
  void ChangeInputName(std::string_view name);
  void PrefabName();
  void SendName();
  void ReturnMain();

  // True when the name may be used; otherwise the tip is shown.
  bool FilterInputName(std::string_view name);
  void ShowTip(std::string tipstr);
  void CheckRepetitionName();

  void OnNameInputSameConfirm(bool result);
  void OnSendNameCallback(bool result);
  void OnReturnMainCallback(bool result);
  void OnSendNameConfirmSuccess();
  void OnReturnMainConfirmSuccess();

  // Splits the word list's text at every carriage return and line feed,
  // empty pieces included.
  static std::vector<std::string> GetItemGroupByContent(std::string_view content);
  // The number of 16-bit text units of UTF-8 text.
  static std::size_t Utf16Units(std::string_view text);

  // Set by the wiring: the chapter screen takes a name confirmed for it.
  std::function<void(const std::string&)> OnChapterName;

  NameInputSystemState State() const { return m_State; }
  const std::string& InputName() const { return m_InputName; }
  const std::vector<std::string>& Words() const { return SentiWord; }
  void SetWords(std::vector<std::string> words) { SentiWord = std::move(words); }

 private:
  void LoadFilter();
  static std::string StoredName();
  static std::string DefaultName();

  NameInputSystemState m_State = NameInputSystemState::Action;
  std::vector<std::string> SentiWord;
  std::string m_InputName;
  std::string m_TipStr;
  std::optional<BatchTicket> m_ticket;
};

}  // namespace avg
