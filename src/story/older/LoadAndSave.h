#pragma once
// The text saves of the older story driver.
//
// While a story plays it keeps the finished commands a restore must run
// again, grouped by their target name (targets in the order they first
// came, each target's commands in the order they were kept). A save text
// holds, one line each (lines end with a line feed):
//
//   key = value        the kept preference keys the store holds (header)
//                      an empty line
//   a>b>c              the call trace and then the current location
//   Class::args        one line per kept command, line feeds in the
//                      arguments written as '\' 'n'
//
// Slot n lives in "<writable data folder>/SAVEDATA/DATA<n>/Data.txt",
// written through a temporary file, fsynced and renamed over the previous
// file (kept as "Data.txt.bak"). One quick save is kept in memory, and the
// older back-log's records each carry a full save text of their line.
//
// A save is read whole before anything changes: a save that ends before its
// trace line, names a command class nobody made, or traces a script that is
// not there is refused with a message, and the story plays on as it was.
// A load that is accepted reloads the scene "Game", whose stage then replays
// the commands (LoadAllData) and calls the traced code again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/story/older/ActionStr.h"

namespace avg {

enum class DialogRecordType : std::int32_t { Invalid = 0, Playback = 1, Selection = 2, Dialogue = 3 };

std::string_view DialogRecordTypeName(DialogRecordType type);

// One entry of the older back-log: a shown line, a choice made or a jump
// back. `saveInfo` is the save text of the moment the line was shown.
struct DialogRecord {
  DialogRecordType type = DialogRecordType::Invalid;
  std::vector<std::string> selection;
  std::int32_t chosen = 0;
  std::string name;
  std::string content;
  std::string voice;
  std::string saveInfo;

  // "Dialogue   name:N   content:C   voice:V", "Selection   :a:b   chosen:1",
  // else the type's name.
  std::string ToString() const;
};

// The header of one save: its slot (-1 for a record or the quick save) and
// its "key = value" lines in file order.
struct SavedInfo {
  SavedInfo() = default;
  explicit SavedInfo(std::int32_t slot) : solt(slot) {}

  std::int32_t solt = -1;
  std::vector<std::pair<std::string, std::string>> dict;

  // Sets the key (in place when it is there already).
  void Add(std::string_view key, std::string_view value);
  std::optional<std::string> Get(std::string_view key) const;
  // "solt:3  args: \n\tkey = value\n..."
  std::string ToString() const;
};

// A save text read whole.
struct SaveText {
  SavedInfo header;
  std::string traces;
  std::vector<ActionStr> actions;
};

class LoadAndSave {
 public:
  static constexpr int kListedSlots = 50;
  static constexpr std::string_view DataDirName = "DATA";
  static constexpr std::string_view DataFileName = "Data.txt";

  struct Kept {
    std::string name;  // the command's target
    ActionStr action;
  };

  // The preference keys a save carries, in header order.
  static const std::vector<std::string>& NeedSaveKeys();
  // "<writable data folder>/SAVEDATA/".
  static std::string DataPath();
  static std::string SlotPath(int slot);

  // ---- the commands a restore replays
  static void AddAction(std::string_view name, ActionStr action);
  static void RemoveActions(std::string_view name);
  // Removes the name's commands of this class; the name goes with its last.
  static void RemoveActionsByType(std::string_view name, std::string_view type);
  static void RemoveAllActions();
  // Every kept command, the targets in their order.
  static std::vector<Kept> KeptActions();

  // ---- writing
  // The save text of the running story.
  static std::string SaveCurrent();
  // Writes slot n; its header, or none: without a running older stage, for
  // a negative slot, or when the file could not be written (logged, and
  // LastError tells why; the previous file stays).
  static std::optional<SavedInfo> Save(int soltNum);
  static void FastSave();
  static bool HasFastSave();

  // ---- reading
  // The headers of slots 0 to 49 whose file exists, in slot order.
  static std::vector<SavedInfo> GetAllInfo();
  // Reads a save text. `knownClass` and `scriptExists` judge the command
  // lines and the traced scripts (empty: anything goes); false with the
  // reason in `error` for a damaged text.
  static bool ReadSaveText(std::string_view text, int slot, SaveText& out, std::string& error,
                           const std::function<bool(std::string_view)>& knownClass = {},
                           const std::function<bool(std::string_view)>& scriptExists = {});
  // Reads slot n and, when it is sound, starts a new record list and reloads
  // the scene "Game" to restore it. False (logged, LastError says why) for a
  // missing or damaged save: nothing changes then.
  static bool Load(int soltNum);
  // Whether slot n exists and reads whole (LastError says why not).
  static bool CheckSlot(int soltNum);
  static bool FastLoad();
  // Why the last Save or Load failed, for the screens to show.
  static const std::string& LastError();

  // ---- the restore the next stage makes
  static bool NeedRecover();
  // False drops the chosen slot, record and quick save; true does nothing.
  static void SetNeedRecover(bool need);
  // Sets a restore by hand (tests, tools).
  static void RequestRecover(std::vector<ActionStr> actions, std::string traceText, int slot);
  static const std::vector<ActionStr>& LoadAllData();
  static const std::string& RecoverTraces();
  static const SavedInfo& LoadedInfo();
  static int LoadedSlot();
  static int LoadedRecord();

  // ---- the older back-log
  static void SaveDialogRecord(std::string_view name, std::string_view content);
  static void SaveDialogVoice(std::string_view path);
  static void AddSelectionsRecord(std::vector<std::string> selection);
  static void AddChosenRecord(int idx);
  // Jumps back to record i through its save text; false for an index
  // outside the list or a record whose text cannot be restored.
  static bool LoadDialogRecord(int idx);
  static std::vector<DialogRecord>& GetDialogRecords();

  // The development keys: 1-4 save slots 1-4, F1-F4 load them, Home lists
  // the headers, End the records.
  static void RunDevelopmentKeys();

  // A scene change: the kept preference keys leave the store and the kept
  // commands go; records and a chosen restore stay.
  static void Uninit();
  // Everything back to the start of a run.
  static void Reset();

  // How a load reloads the scene (tests replace it); by default the older
  // stage's scene jump to "Game".
  static std::function<bool()>& ReloadScene();
};

}  // namespace avg
