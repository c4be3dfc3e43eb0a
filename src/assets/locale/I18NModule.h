#pragma once
// Translated texts of one language, loaded on first use from the setting
// table "I18N/{lang}{ext}" (columns "Id" and "Value"; in a value "\n" is a
// line break and "\t" a tab), and a lookup that gives the translation of a
// key or, without one, the key itself.
//
// The language is the one set with SetLang, else the configuration's
// "Pylorn.I18N"/I18N, else the first of its I18NLanguages list. SetLang does
// not reload: Reset first, so the next lookup loads the new language; keys
// the new file lacks keep their old texts.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace avg {

namespace Pylorn {

// A translation and the key it came from.
class I18N {
 public:
  I18N(std::string translated, std::string origin) : Translated(std::move(translated)), Origin(std::move(origin)) {}
  explicit I18N(std::string origin) : Translated(origin), Origin(std::move(origin)) {}
  const std::string& ToString() const { return Translated; }
  operator const std::string&() const { return Translated; }
  static std::optional<std::string> Str(std::optional<std::string_view> key);

  std::string Translated;
  std::string Origin;
};

}  // namespace Pylorn

class I18NModule {
 public:
  static std::string Lang();
  static void SetLang(std::string lang) { State().lang = std::move(lang); }
  static void Reset() { State().inited = false; }
  static void Init();
  // None for a none key.
  static std::optional<Pylorn::I18N> Str(std::optional<std::string_view> key, bool& found);
  static std::string Str(std::string_view key);
  template <typename... Args>
  static std::string StrFormat(std::string_view key, Args&&... args) {
    return engine::Format(Str(key), std::forward<Args>(args)...);
  }

  // A language name scripts may keep here; the module itself never sets or
  // reads it, and the end of a run empties it.
  static const std::string& CurLang() { return State().curLang; }
  static void SetCurLang(std::string lang) { State().curLang = std::move(lang); }

  // The whole state back to the start (the end of a run).
  static void Clear();
  static std::size_t Count() { return State().strs.size(); }

 private:
  struct ModuleState {
    std::map<std::string, std::string, std::less<>> strs;
    std::optional<std::string> lang;
    std::string curLang;
    bool inited = false;
  };
  static ModuleState& State();
};

// "\n" becomes a line break and "\t" a tab; any other backslash stays as
// written and sets `bad` to what followed it ("" at the end of the text).
std::string UnescapeI18N(std::string_view text, std::optional<std::string>* bad = nullptr);

}  // namespace avg
