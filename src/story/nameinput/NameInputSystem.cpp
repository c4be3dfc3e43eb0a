/*
 * Keeps one working name, m_InputName, from the opening of the form until a name is confirmed or
 * the form is left. The opening call notes in m_State who asked and fills the name; each edit
 * replaces it and shows the form again. Sending runs the filter and then a confirm question, whose
 * answer comes back through Instance(). A yes hands the name to the chapter callback or, for a
 * story, to the game data, and then reports the batch ticket. A refused name goes through ShowTip,
 * which empties the name and shows the reason.
 */
#include "src/story/nameinput/NameInputSystem.h"

#include "engine/core/Format.h"
#include "engine/platform/Paths.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/nameinput/UINameInput.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// One code point of UTF-8 text at `i` (advanced past it); a malformed byte
// reads as itself.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xE4 shifted right by 4 is 0xE, so three bytes. A stray
  // continuation byte such as 0x80 matches no pattern and counts as one.
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text is read as a single byte, so the loop below never
  // reads past the end.
  if (i + n > s.size()) n = 1;
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  // Each further byte adds six bits: E4 B8 AD goes from 0x4 to 0x138 to 0x4E2D.
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return c;
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// White space removed at both ends.
std::string Trimmed(std::string_view s) {
  std::size_t begin = 0, end = 0, i = 0;
  bool seen = false;
  while (i < s.size()) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(s, i);
    if (IsSpace(c)) continue;
    if (!seen) begin = at;
    seen = true;
    // The end moves only behind a character that is not white space, so inner spaces stay and
    // trailing ones fall away: " ab c " gives begin 1 and end 5, which is "ab c".
    end = i;
  }
  return seen ? std::string(s.substr(begin, end - begin)) : std::string();
}

// Works on bytes. The bytes of a multi-byte character are all 0x80 or above, so full-width letters
// and digits do not match here.
bool HasAsciiLetterOrDigit(std::string_view s) {
  for (char c : s)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return false;
}

// Control characters (line breaks among them) never belong in a name.
bool HasControl(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = NextCodePoint(s, i);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) return true;
  }
  return false;
}

std::string CommonText(ENUM_COMMON_TEXTTYPE type) {
  GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>();
  return texts ? texts->GetCommonText(type) : std::string();
}

// The question with the name for "{0}".
std::string WithName(const std::string& text, const std::any& data) {
  // The pointer form of any_cast gives null instead of throwing when the data holds no string; the
  // name is then empty.
  const std::string* name = std::any_cast<std::string>(&data);
  return engine::Format(text, name ? *name : std::string());
}

// Shows a yes/no question and passes the answer to the given member function. Without the text
// system no question appears and `answer` is never called, so the form stays as it is.
void Ask(ENUM_COMMON_TEXTTYPE type, std::any name, void (NameInputSystem::*answer)(bool)) {
  GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>();
  if (!texts) {
    Log::Error("[NameInputSystem] No confirm dialog to ask the question {0}", static_cast<int>(type));
    return;
  }
  OnConvertCommonText convert = name.has_value() ? OnConvertCommonText(WithName) : nullptr;
  // The answer is delivered to the system alive when the player answers.
  texts->ShowCommonUI(type, std::move(name), std::move(convert), [answer](bool result, const std::any&) {
    if (NameInputSystem* self = NameInputSystem::Instance()) (self->*answer)(result);
  });
}

}  // namespace

NameInputSystem::NameInputSystem() { LoadFilter(); }

NameInputSystem* NameInputSystem::Instance() { return GameRegistry::Get<NameInputSystem>(); }

void NameInputSystem::LoadFilter() {
  std::optional<std::string> text = engine::Paths::LoadResourceText("SensitiveWord");
  if (!text) {
    // Without the list no word is refused; the character rules still hold.
    Log::Warning("[NameInputSystem] The word list \"SensitiveWord\" is missing; no word is refused");
    return;
  }
  SentiWord = GetItemGroupByContent(*text);
}

std::vector<std::string> NameInputSystem::GetItemGroupByContent(std::string_view content) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Runs one step past the last character so that the last piece is stored too. "a\r\nb" gives
  // "a", "" and "b"; empty text gives one empty piece. FilterInputName skips the empty ones.
  for (std::size_t i = 0; i <= content.size(); ++i) {
    if (i == content.size() || content[i] == '\r' || content[i] == '\n') {
      words.emplace_back(content.substr(start, i - start));
      start = i + 1;
    }
  }
  return words;
}

std::size_t NameInputSystem::Utf16Units(std::string_view text) {
  std::size_t units = 0;
  // A code point above 0xFFFF takes a surrogate pair in UTF-16, hence two units.
  for (std::size_t i = 0; i < text.size();) units += NextCodePoint(text, i) > 0xFFFF ? 2 : 1;
  return units;
}

std::string NameInputSystem::StoredName() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->MainDataMgr()->GetPlayerName() : std::string();
}

std::string NameInputSystem::DefaultName() { return CommonText(ENUM_COMMON_TEXTTYPE::ProtagonistDefaultName); }

void NameInputSystem::OpenUIByAction(std::optional<BatchTicket> ticket) {
  m_State = NameInputSystemState::Action;
  m_ticket = ticket;
  m_InputName = StoredName();
  if (m_InputName.empty()) m_InputName = DefaultName();
  OpenUI();
  // Asked after the form is shown, and only when a name is already stored; a yes then finishes
  // with that name at once.
  CheckRepetitionName();
}

void NameInputSystem::OpenUIByXJL() {
  m_State = NameInputSystemState::XJL;
  m_ticket.reset();
  m_InputName = StoredName();
  OpenUI();
  CheckRepetitionName();
}

void NameInputSystem::OpenUI() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[NameInputSystem] No form facade to show the name input");
    return;
  }
  // Serves both the first opening and every refresh. m_TipStr is empty except while ShowTip runs,
  // so any other refresh takes an old tip away.
  ui->ShowUIForms<UINameInput>(NameInputViewModel{m_InputName, m_TipStr});
}

void NameInputSystem::ChangeInputName(std::string_view name) {
  m_InputName = Trimmed(name);
  OpenUI();
}

void NameInputSystem::PrefabName() {
  m_InputName = DefaultName();
  OpenUI();
}

// Tests characters, then words, then length, and shows the tip of the first failure only. An empty
// name passes; SendName deals with it.
bool NameInputSystem::FilterInputName(std::string_view name) {
  const std::string illegal = CommonText(ENUM_COMMON_TEXTTYPE::InputNameHasIllegalCharacter);
  if (HasAsciiLetterOrDigit(name) || HasControl(name)) {
    ShowTip(illegal);
    return false;
  }
  for (const std::string& word : SentiWord) {
    // Empty words must be skipped, because find("") matches every name.
    if (!word.empty() && name.find(word) != std::string_view::npos) {
      ShowTip(illegal);
      return false;
    }
  }
  // Five characters up to 0xFFFF pass and six do not; three characters above 0xFFFF already count
  // as six units.
  if (Utf16Units(name) <= kMaxNameUnits) return true;
  ShowTip(CommonText(ENUM_COMMON_TEXTTYPE::InputNameExceedLength));
  return false;
}

void NameInputSystem::ShowTip(std::string tipstr) {
  // SendName passes m_InputName itself to the filter as a view, so the filter must not read its
  // argument after this call.
  m_InputName.clear();
  m_TipStr = std::move(tipstr);
  OpenUI();
  m_TipStr.clear();
}

void NameInputSystem::CheckRepetitionName() {
  const std::string stored = StoredName();
  if (stored.empty()) return;
  Ask(ENUM_COMMON_TEXTTYPE::NameInputSameName, stored, &NameInputSystem::OnNameInputSameConfirm);
}

void NameInputSystem::OnNameInputSameConfirm(bool result) {
  if (!result) {
    // The pre-filled name was kept, so the player can go on to edit it.
    OpenUI();
    return;
  }
  // Read again from the game data: the form was open behind the question, and the working name
  // need not be the stored one.
  m_InputName = StoredName();
  OnSendNameConfirmSuccess();
}

void NameInputSystem::SendName() {
  if (!FilterInputName(m_InputName)) return;
  if (m_InputName.empty()) {
    ShowTip(CommonText(ENUM_COMMON_TEXTTYPE::InputNameNotNull));
    return;
  }
  Ask(ENUM_COMMON_TEXTTYPE::NameInputConfirm, m_InputName, &NameInputSystem::OnSendNameCallback);
}

void NameInputSystem::OnSendNameCallback(bool result) {
  if (result) OnSendNameConfirmSuccess();
}

void NameInputSystem::OnSendNameConfirmSuccess() {
  if (m_State == NameInputSystemState::XJL) {
    if (OnChapterName) OnChapterName(m_InputName);
    else Log::Error("[NameInputSystem] No chapter screen takes the name \"{0}\"", m_InputName);
  } else {
    if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->SetRoleNameBySaveData(m_InputName);
    else Log::Error("[NameInputSystem] No game data to keep the name \"{0}\"", m_InputName);
    // A moved-from optional still holds a value, so the member needs the reset as well. Both come
    // before Report, so that the member no longer holds the ticket when the story is told to go
    // on.
    std::optional<BatchTicket> ticket = std::move(m_ticket);
    m_ticket.reset();
    if (ticket) ticket->Report();
  }
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UINameInput>();
  m_InputName.clear();
}

void NameInputSystem::ReturnMain() {
  Ask(ENUM_COMMON_TEXTTYPE::NameInputReturnPrevious, {}, &NameInputSystem::OnReturnMainCallback);
}

void NameInputSystem::OnReturnMainCallback(bool result) {
  if (result) OnReturnMainConfirmSuccess();
}

void NameInputSystem::OnReturnMainConfirmSuccess() {
  if (m_State == NameInputSystemState::XJL) {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UINameInput>();
  } else {
    // The ticket is dropped without a report: the story is being left, so its batch must not go
    // on.
    m_ticket.reset();
    if (IProcessTransfer* transfers = IProcessTransfer::Current()) transfers->DungeonTransferToHome();
    else Log::Error("[NameInputSystem] No process transfer to return to the title");
  }
  m_InputName.clear();
}

}  // namespace avg
