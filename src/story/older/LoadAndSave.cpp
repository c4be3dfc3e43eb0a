/*
 * Turns the story's state into a save text and back. SaveCurrent writes the kept preference keys
 * as a header, an empty line, one trace line and then one line per kept command; Save puts that
 * text into a slot's file, FastSave holds it in memory and SaveDialogRecord attaches it to each
 * shown line. The load calls check the whole text with ReadSaveText before they change the restore
 * request, then hand it to Restore, which reloads the scene. The restoring side reads LoadAllData
 * and RecoverTraces, and SetNeedRecover(false) ends the request. All of this shares the single
 * State below.
 */
#include "src/story/older/LoadAndSave.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/platform/Clock.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/Log.h"
#include "src/story/older/AVGStage.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "src/ui/AvgInput.h"

namespace avg {

namespace {

using Group = std::pair<std::string, std::vector<ActionStr>>;

// What the static methods share. solt and record are -1 when no slot or record was chosen. dict is
// a list of groups, not a map, because its order is the order in which the commands are written to
// a save. currentRecord collects the parts of the next record until it is pushed to records.
struct State {
  std::vector<Group> dict;
  std::vector<DialogRecord> records;
  DialogRecord currentRecord;
  int solt = -1;
  int record = -1;
  std::optional<std::string> fastData;
  // The save text chosen for the next restore, read whole.
  std::optional<SaveText> pending;
  std::string tracesStr;
  SavedInfo savedInfo;
  std::string lastError;
};

State& Data() {
  static State state;
  return state;
}

// The search starts at index 1, so at least one character has to stand before the part:
// "time_string" matches "_string", a bare "_string" does not.
bool Contains(std::string_view key, std::string_view part) { return key.size() > 1 && key.find(part, 1) != std::string_view::npos; }
bool IsStringKey(std::string_view key) { return Contains(key, "_string"); }
// A key holding both parts counts as a string, so the three kinds of key never overlap.
bool IsEnableKey(std::string_view key) { return !IsStringKey(key) && Contains(key, "_enable"); }

// Gives at least one part, and keeps empty ones: "" yields one empty part, "a>b>" yields "a", "b"
// and "". The parts are views, so the text must outlive them. sep must not be empty, or start
// would never move on.
std::vector<std::string_view> SplitAll(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(sep, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + sep.size();
  }
}

// Takes the text only if all of it is one int: "12" and "-3" pass, while "", "12x", "+5" and
// numbers too large for int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// With no current module there is no list to ask, so every name passes; ScriptExists treats an
// absent host the same way.
bool KnownClass(std::string_view name) {
  AVGModule* module = AVGModule::Current();
  return !module || module->Actions().Has(name);
}

bool ScriptExists(std::string_view file) {
  IStoryScriptHost* host = AVGStage::ScriptHost();
  return !host || host->HasScript(std::string(AVGStage::ScenarioPath) + std::string(file));
}

void Fail(std::string message) {
  // Logged first, because the next line moves the message away.
  Log::Error(message);
  Data().lastError = std::move(message);
}

// The kept keys of a restored header go back into the preference store.
void WriteBackHeader(const SavedInfo& header) {
  for (const std::string& key : LoadAndSave::NeedSaveKeys()) {
    const std::optional<std::string> value = header.Get(key);
    // A key the header does not hold is left as it is in the store, not reset. The branches below
    // mirror the three value forms SaveCurrent writes.
    if (!value) continue;
    if (IsStringKey(key))
      engine::PlayerPrefs::SetString(key, *value);
    else if (IsEnableKey(key))
      engine::PlayerPrefs::SetInt(key, *value == "True" ? 1 : 0);
    else
      engine::PlayerPrefs::SetInt(key, ParseInt(*value).value_or(0));
  }
}

void DeleteKeptKeys() {
  for (const std::string& key : LoadAndSave::NeedSaveKeys()) engine::PlayerPrefs::DeleteKey(key);
}

// Writes the time into the store, not into the text, so it has to run before SaveCurrent to appear
// in the header. Month and day are not padded with zeros.
void StampTime() {
  const engine::LocalTime now = engine::Clock::Now();
  engine::PlayerPrefs::SetString("time_string", std::to_string(now.year) + "/" + std::to_string(now.month) + "/" +
                                                    std::to_string(now.day) + "   " + now.LongTimeText());
}

// Reads with both the class and the script check, and passes a refusal on to LastError. After
// false, out may be partly filled.
bool ReadWhole(std::string_view text, int slot, SaveText& out) {
  std::string error;
  if (LoadAndSave::ReadSaveText(text, slot, out, error, KnownClass, ScriptExists)) return true;
  Fail(error);
  return false;
}

// The chosen save is restored by the next older stage: the scene reloads,
// then the kept keys of its header are back in the store (the scene change
// clears them first).
bool Restore(SaveText text) {
  State& s = Data();
  // Copied because text is moved into pending on the next line, while the header is still needed
  // after the reload.
  SavedInfo header = text.header;
  // The request is complete before the scene reloads, so a stage that starts during the reload
  // already finds its data.
  s.pending = std::move(text);
  s.tracesStr = s.pending->traces;
  s.savedInfo = header;
  // The first pair of brackets fetches the stored function, the second calls it.
  if (!LoadAndSave::ReloadScene()()) {
    Fail("存档无法载入：场景 \"Game\" 不存在");
    // No new stage will take the request, so it is withdrawn.
    s.pending.reset();
    s.solt = -1;
    s.record = -1;
    return false;
  }
  WriteBackHeader(header);
  return true;
}

}  // namespace

// ---- records ----------------------------------------------------------------

std::string_view DialogRecordTypeName(DialogRecordType type) {
  switch (type) {
    case DialogRecordType::Invalid: return "Invalid";
    case DialogRecordType::Playback: return "Playback";
    case DialogRecordType::Selection: return "Selection";
    case DialogRecordType::Dialogue: return "Dialogue";
  }
  return "";
}

// The one-line form for the log. Playback and Invalid records carry nothing else to show, so they
// give their type's name alone.
std::string DialogRecord::ToString() const {
  switch (type) {
    case DialogRecordType::Selection: {
      std::string text = "Selection   ";
      for (const std::string& s : selection) text += ":" + s;
      return text + "   chosen:" + std::to_string(chosen);
    }
    case DialogRecordType::Dialogue:
      return "Dialogue   name:" + name + "   content:" + content + "   voice:" + voice;
    default: return std::string(DialogRecordTypeName(type));
  }
}

// A known key keeps its place and takes the new value, so when a header repeats a key the last
// value wins.
void SavedInfo::Add(std::string_view key, std::string_view value) {
  for (auto& [k, v] : dict)
    if (k == key) {
      v = std::string(value);
      return;
    }
  dict.emplace_back(std::string(key), std::string(value));
}

std::optional<std::string> SavedInfo::Get(std::string_view key) const {
  for (const auto& [k, v] : dict)
    if (k == key) return v;
  return std::nullopt;
}

std::string SavedInfo::ToString() const {
  std::string text = "solt:" + std::to_string(solt) + "  args: \n";
  for (const auto& [k, v] : dict) text += "\t" + k + " = " + v + "\n";
  return text;
}

// ---- paths and keys -----------------------------------------------------------

const std::vector<std::string>& LoadAndSave::NeedSaveKeys() {
  // Built once, on first use. The order here is the order of the header lines in a save, and the
  // list decides which preferences are saved, restored and deleted.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"chapter_string", "time_string", "player_string", "select_value", "role_color_string"};
    // One affection value per character of the older stories' cast.
    for (int i = 1; i <= 10; ++i) k.push_back("role" + std::to_string(i) + "_favor");
    return k;
  }();
  return keys;
}

std::string LoadAndSave::DataPath() {
  std::string base = engine::Paths::PersistentDataPath();
  // The separator is added only if missing. An empty base stays empty, which leaves the relative
  // path "SAVEDATA/".
  if (!base.empty() && base.back() != '/') base += '/';
  return base + "SAVEDATA/";
}

std::string LoadAndSave::SlotPath(int slot) {
  return DataPath() + std::string(DataDirName) + std::to_string(slot) + "/" + std::string(DataFileName);
}

// ---- kept commands ----------------------------------------------------------

void LoadAndSave::AddAction(std::string_view name, ActionStr action) {
  auto& dict = Data().dict;
  auto it = std::find_if(dict.begin(), dict.end(), [name](const Group& g) { return g.first == name; });
  // insert returns the new group's position, so it stays valid even if the vector had to move its
  // elements.
  if (it == dict.end()) it = dict.insert(dict.end(), Group{std::string(name), {}});
  it->second.push_back(std::move(action));
}

void LoadAndSave::RemoveActions(std::string_view name) {
  std::erase_if(Data().dict, [name](const Group& g) { return g.first == name; });
}

void LoadAndSave::RemoveActionsByType(std::string_view name, std::string_view type) {
  auto& dict = Data().dict;
  auto it = std::find_if(dict.begin(), dict.end(), [name](const Group& g) { return g.first == name; });
  if (it == dict.end()) return;
  std::erase_if(it->second, [type](const ActionStr& a) { return a.type == type; });
  // An emptied group is dropped, so a later AddAction under the same name starts a new group at
  // the end of the order.
  if (it->second.empty()) dict.erase(it);
}

void LoadAndSave::RemoveAllActions() { Data().dict.clear(); }

// A flat copy in the order SaveCurrent writes the commands: group by group, and within a group in
// the order they were added.
std::vector<LoadAndSave::Kept> LoadAndSave::KeptActions() {
  std::vector<Kept> out;
  for (const auto& [name, list] : Data().dict)
    for (const ActionStr& a : list) out.push_back(Kept{name, a});
  return out;
}

// ---- writing ------------------------------------------------------------------

std::string LoadAndSave::SaveCurrent() {
  std::string text;
  for (const std::string& key : NeedSaveKeys()) {
    // A preference that was never set gets no line, so the text keeps "not set" apart from 0 or an
    // empty string.
    if (!engine::PlayerPrefs::HasKey(key)) continue;
    text += key + " = ";
    if (IsStringKey(key))
      text += engine::PlayerPrefs::GetString(key);
    else if (IsEnableKey(key))
      text += engine::PlayerPrefs::GetInt(key) != 0 ? "True" : "False";
    else
      text += std::to_string(engine::PlayerPrefs::GetInt(key));
    text += "\n";
  }
  // This empty line is what ends the header for the reader. With only select_value set to 2, the
  // text starts "select_value = 2", then the empty line, then the traces.
  text += "\n";
  // Without a stage the trace line stays empty, and ReadSaveText refuses such a text. Save and
  // FastSave therefore return early when there is no stage.
  if (AVGStage::instance) text += AVGStage::instance->TraceText();
  text += "\n";
  for (const auto& [name, list] : Data().dict)
    for (const ActionStr& a : list) text += a.ToString() + "\n";
  return text;
}

// Returns the header as it was written, or nullopt. Without a stage it returns quietly and leaves
// LastError as it was; the other failures set it.
std::optional<SavedInfo> LoadAndSave::Save(int soltNum) {
  if (!AVGStage::instance) return std::nullopt;
  if (soltNum < 0) {
    Fail("存档" + std::to_string(soltNum) + "不是有效的存档位置");
    return std::nullopt;
  }
  const std::string path = SlotPath(soltNum);
  // The slot's folder is the path up to its last slash, and it has to exist before the file can be
  // written.
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!engine::File::CreateDirectories(folder)) {
    Fail("存档" + std::to_string(soltNum) + "保存失败：无法创建文件夹 " + folder);
    return std::nullopt;
  }
  StampTime();
  const std::string text = SaveCurrent();
  int error = 0;
  if (!engine::DurableWriter::WriteNow(
          path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error)) {
    Fail("存档" + std::to_string(soltNum) + "保存失败：" + engine::DurableWriter::ErrorText(error) +
         "；原有存档保持不变");
    return std::nullopt;
  }
  // The header to return is taken from the text just written. ReadSaveText fills it before it
  // looks at the body, so its result is not needed here.
  SaveText read;
  std::string ignored;
  ReadSaveText(text, soltNum, read, ignored);
  read.header.solt = soltNum;
  return read.header;
}

// Kept in memory only, and each call replaces the one before. While it is held NeedRecover answers
// true; Load, LoadDialogRecord, SetNeedRecover(false) and Reset drop it.
void LoadAndSave::FastSave() {
  if (!AVGStage::instance) return;
  StampTime();
  Data().fastData = SaveCurrent();
}

bool LoadAndSave::HasFastSave() { return Data().fastData && !Data().fastData->empty(); }

// ---- reading ------------------------------------------------------------------

bool LoadAndSave::ReadSaveText(std::string_view text, int slot, SaveText& out, std::string& error,
                               const std::function<bool(std::string_view)>& knownClass,
                               const std::function<bool(std::string_view)>& scriptExists) {
  // Starts from an empty result and fills it as it reads, so after false out may hold part of the
  // save and should not be used. The slot number goes into the header and the messages.
  out = SaveText{};
  out.header.solt = slot;
  const std::string where = "存档" + std::to_string(slot);
  // Every line the writer makes ends with a line feed: a text that does not
  // was cut short.
  if (text.empty() || text.back() != '\n') {
    error = where + "不完整（最后一行没有结束），无法载入";
    return false;
  }
  // The final line feed is cut off first, since splitting would otherwise add one empty line at
  // the end.
  std::vector<std::string_view> lines = SplitAll(text.substr(0, text.size() - 1), "\n");
  // A file edited elsewhere may end its lines with carriage returns.
  for (std::string_view& l : lines)
    while (!l.empty() && l.back() == '\r') l.remove_suffix(1);

  std::size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    const std::vector<std::string_view> pair = SplitAll(lines[i], " = ");
    // Exactly one " = " is allowed in a line. An empty value passes, as the part after the
    // separator is then just empty.
    if (pair.size() != 2) {
      error = where + " 第" + std::to_string(i + 1) + "行不是有效变量, 请重新保存存档";
      return false;
    }
    out.header.Add(pair[0], pair[1]);
  }
  for (const auto& [key, value] : out.header.dict) {
    // Only keys of NeedSaveKeys that hold plain numbers are checked: "select_value = x" is
    // refused, while keys outside the list pass with any value. WriteBackHeader relies on this
    // when it parses the numbers.
    const bool listed = std::find(NeedSaveKeys().begin(), NeedSaveKeys().end(), key) != NeedSaveKeys().end();
    if (listed && !IsStringKey(key) && !IsEnableKey(key) && !ParseInt(value)) {
      error = where + "的 " + key + " 不是整数：" + value;
      return false;
    }
  }
  // The empty line, then the trace line.
  if (i + 1 >= lines.size() || lines[i + 1].empty()) {
    // This also catches a header that never ended, because i then equals the number of lines.
    error = where + "不完整（没有调用记录），无法载入";
    return false;
  }
  // Copied first, so the entries split below are views into out and not into the caller's text.
  out.traces = std::string(lines[i + 1]);
  for (std::string_view entry : SplitAll(out.traces, ">")) {
    // An entry is four fields joined by colons, and entries are joined by ">". "CallFile:a:b:12"
    // passes because 12 is an int; a colon inside a field would make five parts and be refused.
    const std::vector<std::string_view> f = SplitAll(entry, ":");
    const bool kindOk = f.size() == 4 && (f[0] == "None" || f[0] == "CallFile" || f[0] == "CallFunc" || f[0] == "CallFuncInFile");
    if (!kindOk || !ParseInt(f[3])) {
      error = where + "的调用记录 \"" + std::string(entry) + "\" 无效，无法载入";
      return false;
    }
    // Only these two kinds name a script in the second field. An empty scriptExists skips the
    // check.
    if ((f[0] == "CallFile" || f[0] == "CallFuncInFile") && scriptExists && !scriptExists(f[1])) {
      error = where + "的调用记录指向不存在的脚本 " + std::string(f[1]) + "，无法载入";
      return false;
    }
  }
  // The commands start two lines after the header's end: i is the empty line and i + 1 the traces.
  // The messages use n + 1 because people count lines from 1.
  for (std::size_t n = i + 2; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    std::optional<ActionStr> act = ActionStr::FromLine(lines[n]);
    if (!act) {
      error = where + " 第" + std::to_string(n + 1) + "行不是有效指令，无法载入";
      return false;
    }
    // Refused here, before any scene change, so a restore does not meet an unknown command
    // halfway. An empty knownClass skips the check.
    if (knownClass && !knownClass(act->type)) {
      error = where + " 第" + std::to_string(n + 1) + "行的指令 " + act->type + " 不存在，无法载入";
      return false;
    }
    out.actions.push_back(std::move(*act));
  }
  return true;
}

// Slots without a readable file are left out, so a position in the result is not a slot number:
// with files in slots 0 and 3, the second element is slot 3. The number is in solt.
std::vector<SavedInfo> LoadAndSave::GetAllInfo() {
  std::vector<SavedInfo> out;
  for (int n = 0; n < kListedSlots; ++n) {
    const std::string path = SlotPath(n);
    if (!engine::File::Exists(path)) continue;
    const std::optional<std::string> text = engine::File::ReadText(path);
    if (!text) continue;
    // The header alone: a damaged body shows as far as it reads, and is
    // refused when it is loaded.
    SavedInfo info(n);
    for (std::string_view line : SplitAll(*text, "\n")) {
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.empty()) break;
      const std::vector<std::string_view> pair = SplitAll(line, " = ");
      if (pair.size() != 2) break;
      info.Add(pair[0], pair[1]);
    }
    out.push_back(std::move(info));
  }
  return out;
}

namespace {

// Reads and checks a slot's whole file. Of the shared state only lastError can change, so callers
// may still back out.
bool ReadSlot(int soltNum, SaveText& read) {
  const std::string path = LoadAndSave::SlotPath(soltNum);
  if (soltNum < 0 || !engine::File::Exists(path)) {
    Fail("存档不存在");
    return false;
  }
  const std::optional<std::string> text = engine::File::ReadText(path);
  if (!text) {
    Fail("存档" + std::to_string(soltNum) + "无法读取");
    return false;
  }
  return ReadWhole(*text, soltNum, read);
}

}  // namespace

// Runs the same checks as Load and throws the result away, so a slot can be tested without
// touching the story in progress.
bool LoadAndSave::CheckSlot(int soltNum) {
  SaveText read;
  return ReadSlot(soltNum, read);
}

bool LoadAndSave::Load(int soltNum) {
  SaveText read;
  // Read before anything is cleared, so a refused save leaves the quick save, the records and any
  // earlier request as they were.
  if (!ReadSlot(soltNum, read)) return false;
  State& s = Data();
  s.fastData.reset();
  s.solt = soltNum;
  s.record = -1;
  // The shown lines belong to the story being left, so the back-log starts empty.
  s.records.clear();
  return Restore(std::move(read));
}

// The quick save stays after loading and can be loaded again. It is also what makes NeedRecover
// true here, since solt and record are both -1.
bool LoadAndSave::FastLoad() {
  State& s = Data();
  if (!HasFastSave()) {
    Fail("存档不存在");
    return false;
  }
  SaveText read;
  if (!ReadWhole(*s.fastData, -1, read)) return false;
  s.solt = -1;
  s.record = -1;
  s.records.clear();
  return Restore(std::move(read));
}

const std::string& LoadAndSave::LastError() { return Data().lastError; }

// ---- restoring ----------------------------------------------------------------

bool LoadAndSave::NeedRecover() {
  const State& s = Data();
  // Slot 0 is a valid slot, hence >= 0.
  return s.solt >= 0 || s.record >= 0 || (s.fastData && !s.fastData->empty());
}

// Only false has an effect; requests are made by the load calls and RequestRecover. The traces and
// LoadedInfo keep their last values, while LoadedSlot and LoadedRecord go back to -1.
void LoadAndSave::SetNeedRecover(bool need) {
  if (need) return;
  State& s = Data();
  s.solt = -1;
  s.record = -1;
  s.fastData.reset();
  s.pending.reset();
}

void LoadAndSave::RequestRecover(std::vector<ActionStr> actions, std::string traceText, int slot) {
  State& s = Data();
  // traceText is copied here and moved on the next line, so these two must stay in this order.
  s.pending = SaveText{SavedInfo(slot), traceText, std::move(actions)};
  s.tracesStr = std::move(traceText);
  // A negative slot does not raise NeedRecover by itself; it then depends on record or a kept
  // quick save.
  s.solt = slot;
}

// The returned list lives inside pending, so the reference holds only until the request is
// replaced or dropped. Once pending is filled, further calls return it without reading again.
const std::vector<ActionStr>& LoadAndSave::LoadAllData() {
  State& s = Data();
  // A quick save kept but never loaded through FastLoad restores as it is.
  if (!s.pending && s.fastData) {
    SaveText read;
    std::string error;
    if (ReadSaveText(*s.fastData, -1, read, error, KnownClass, ScriptExists)) {
      s.tracesStr = read.traces;
      s.savedInfo = read.header;
      s.pending = std::move(read);
    } else {
      // Logged without setting lastError, and pending stays empty, so the caller gets the empty
      // list.
      Log::Error(error);
    }
  }
  // Something that outlives the call, for the reference returned when there is nothing to restore.
  static const std::vector<ActionStr> none;
  return s.pending ? s.pending->actions : none;
}

const std::string& LoadAndSave::RecoverTraces() {
  // Called for its side effect: a quick save that was not read yet gets its traces filled in here.
  LoadAllData();
  return Data().tracesStr;
}

const SavedInfo& LoadAndSave::LoadedInfo() { return Data().savedInfo; }
int LoadAndSave::LoadedSlot() { return Data().solt; }
int LoadAndSave::LoadedRecord() { return Data().record; }

// ---- records ------------------------------------------------------------------

void LoadAndSave::SaveDialogRecord(std::string_view name, std::string_view content) {
  State& s = Data();
  s.currentRecord.type = DialogRecordType::Dialogue;
  s.currentRecord.name = std::string(name);
  s.currentRecord.content = std::string(content);
  s.currentRecord.saveInfo = SaveCurrent();
  s.records.push_back(std::move(s.currentRecord));
  s.currentRecord = DialogRecord{};
}

// The voice waits in currentRecord, so it has to be set before the SaveDialogRecord of its line.
void LoadAndSave::SaveDialogVoice(std::string_view path) { Data().currentRecord.voice = std::string(path); }

// The answers wait in currentRecord until AddChosenRecord adds the chosen index and pushes the
// record.
void LoadAndSave::AddSelectionsRecord(std::vector<std::string> selection) {
  Data().currentRecord.selection = std::move(selection);
}

void LoadAndSave::AddChosenRecord(int idx) {
  State& s = Data();
  // A choice gets no save text, so LoadDialogRecord refuses its index; only shown lines can be
  // jumped to.
  s.currentRecord.type = DialogRecordType::Selection;
  s.currentRecord.chosen = idx;
  s.records.push_back(std::move(s.currentRecord));
  s.currentRecord = DialogRecord{};
}

// Jumps back to a shown line. Unlike Load it keeps the records and adds a Playback one: jumping to
// index 2 of 5 records leaves 6, with the jump at index 5. An index out of range returns false
// without setting LastError.
bool LoadAndSave::LoadDialogRecord(int idx) {
  State& s = Data();
  if (idx < 0 || idx >= static_cast<int>(s.records.size())) return false;
  SaveText read;
  if (!ReadWhole(s.records[static_cast<std::size_t>(idx)].saveInfo, -1, read)) return false;
  s.fastData.reset();
  s.solt = -1;
  s.record = idx;
  // Also drops a voice or answers already collected for a line that will now not be shown.
  s.currentRecord = DialogRecord{};
  s.currentRecord.type = DialogRecordType::Playback;
  s.records.push_back(std::move(s.currentRecord));
  s.currentRecord = DialogRecord{};
  // Restore writes back only the keys the old header holds, so a key first set after that line
  // would otherwise survive the jump.
  DeleteKeptKeys();
  return Restore(std::move(read));
}

std::vector<DialogRecord>& LoadAndSave::GetDialogRecords() { return Data().records; }

// ---- keys and life ------------------------------------------------------------

void LoadAndSave::RunDevelopmentKeys() {
  using engine::KeyCode;
  // Digits 1 to 4 save and F1 to F4 load slots 1 to 4. The arrays count from 0, hence n - 1, and
  // slot 0 has no key here.
  constexpr KeyCode saveKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
  constexpr KeyCode loadKeys[] = {KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4};
  for (int n = 1; n <= 4; ++n) {
    if (AvgInput::GetKeyDown(saveKeys[n - 1])) {
      Log::Plain::Info("save " + std::to_string(n));
      Save(n);
    }
    if (AvgInput::GetKeyDown(loadKeys[n - 1])) {
      Log::Plain::Info("load " + std::to_string(n));
      Load(n);
    }
  }
  if (AvgInput::GetKeyDown(KeyCode::Home)) {
    const std::vector<SavedInfo> all = GetAllInfo();
    Log::Plain::Info("list:" + std::to_string(all.size()));
    for (const SavedInfo& info : all) Log::Plain::Info(info.ToString());
  }
  if (AvgInput::GetKeyDown(KeyCode::End)) {
    const auto& records = Data().records;
    Log::Plain::Info("records:" + std::to_string(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
      Log::Plain::Info(std::to_string(i) + "  " + records[i].ToString());
  }
}

// Clears the kept preferences and commands only. The records, the quick save and a pending restore
// stay, so they can outlast a scene.
void LoadAndSave::Uninit() {
  DeleteKeptKeys();
  Data().dict.clear();
}

// Puts the whole shared state back to its defaults; the preference store and the files are not
// touched.
void LoadAndSave::Reset() { Data() = State{}; }

// Handed out by reference so the reload can be swapped for another function. A replacement must
// return whether the scene change went ahead, because Restore withdraws its request on false.
std::function<bool()>& LoadAndSave::ReloadScene() {
  static std::function<bool()> reload = [] { return AVGStage::JumpScene(AVGStage::kSceneName, "", ""); };
  return reload;
}

}  // namespace avg
