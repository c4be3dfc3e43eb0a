/*
 * Holds the texts of a language in one static state and answers lookups from it. The first lookup
 * runs Init, which picks the language through Lang, reads its table through SettingModule and
 * stores each unescaped value. The inited flag keeps later lookups from loading again until Reset
 * or Clear lowers it; Clear also drops the texts and the language.
 */
#include "src/assets/locale/I18NModule.h"

#include "engine/core/Runtime.h"
#include "src/assets/loaders/SettingModule.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {

namespace {

// Initialising this constant is what hooks Clear to the end of every run.
const bool kResetAtEndOfRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { I18NModule::Clear(); });

}  // namespace

std::optional<std::string> Pylorn::I18N::Str(std::optional<std::string_view> key) {
  if (!key) return std::nullopt;
  return I18NModule::Str(*key);
}

I18NModule::ModuleState& I18NModule::State() {
  static ModuleState state;
  return state;
}

void I18NModule::Clear() {
  (void)kResetAtEndOfRun;
  State() = ModuleState();
}

std::string I18NModule::Lang() {
  if (State().lang) return *State().lang;
  std::string lang = AppEngine::GetConfig("Pylorn.I18N", "I18N", false).value_or("");
  if (!lang.empty()) {
    // A language configured here is remembered in the state; the fallback from the list below is
    // not, and is worked out again on each call.
    State().lang = lang;
    return lang;
  }
  std::string list = AppEngine::GetConfig("Pylorn.I18N", "I18NLanguages", true).value_or("");
  // "en,fr" gives "en"; without a comma find returns npos and substr takes the whole text.
  return list.substr(0, list.find(','));
}

std::string UnescapeI18N(std::string_view text, std::optional<std::string>* bad) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The length is checked first, so a backslash at the very end is not read past and falls
    // through to be kept.
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
      out += text[i + 1] == 'n' ? '\n' : '\t';
      ++i;
      continue;
    }
    // Only the first bad escape is recorded; later ones leave it alone.
    if (c == '\\' && bad && !*bad) *bad = i + 1 < text.size() ? std::string(1, text[i + 1]) : std::string();
    out += c;
  }
  return out;
}

void I18NModule::Init() {
  if (State().inited) return;
  const std::string path = engine::Format("I18N/{0}{1}", Lang(), AppEngine::GetConfig("Corvex", "AssetBundleExt", true).value_or(""));
  std::shared_ptr<KTabFile> table = SettingModule::Get(path, false);
  // A missing table is logged by the setting module; the keys stand for
  // themselves until a later Reset finds one.
  State().inited = true;
  if (!table) return;
  bool reported = false;
  for (int row = 1; row <= table->GetHeight(); ++row) {
    std::string key = table->GetString(row, "Id");
    std::optional<std::string> bad;
    std::string text = UnescapeI18N(table->GetString(row, "Value"), &bad);
    // One line per file: a table with many bad cells says so once.
    if (bad && !reported) {
      reported = true;
      Log::Error("[I18N] {0} line {1}: \"\\{2}\" is no escape (only \\n and \\t are); the text of {3} keeps it as written",
                 path, row + 2, *bad, key);
    }
    // With a repeated Id the later row wins.
    State().strs.insert_or_assign(std::move(key), std::move(text));
  }
}

std::optional<Pylorn::I18N> I18NModule::Str(std::optional<std::string_view> key, bool& found) {
  found = false;
  if (!key) return std::nullopt;
  Init();
  auto it = State().strs.find(*key);
  // An empty value counts as no translation: found stays false and the key is shown.
  if (it != State().strs.end() && !it->second.empty()) {
    found = true;
    return Pylorn::I18N(it->second, std::string(*key));
  }
  return Pylorn::I18N(std::string(*key));
}

std::string I18NModule::Str(std::string_view key) {
  bool found = false;
  // The key is present here, so the inner lookup always returns a value and may be dereferenced.
  return Str(std::optional<std::string_view>(key), found)->Translated;
}

}  // namespace avg
