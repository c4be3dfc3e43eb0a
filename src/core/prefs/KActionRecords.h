#pragma once
// The action recorder: named player actions counted across runs, with
// listeners that react when a count changes or an action event is raised.
// The counts live in the preference entry "ActionRecords", sealed by the
// preference crypt. The recorder object "__ActionRecorder__" is made by the
// first call that needs it and survives scene loads.
//
// An action is named by a type name and an optional sub-type: the key is the
// type, or "{type}-{subType}". Keys must not contain "|" or ":" nor start or
// end with a blank: such a record could not be read back, so it is refused
// (logged). Changes are written every 500th frame, and when the recorder is
// destroyed or the application quits.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "src/core/prefs/ActionRecordText.h"
#include "src/core/prefs/KPrefs.h"

namespace avg {

class KActionRecords : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "__ActionRecorder__";
  static constexpr std::string_view kPrefsKey = "ActionRecords";
  static constexpr std::uint64_t kPrefsSeed = 0x4163745265633031ull;
  static constexpr int kSaveInterval = 500;

  // A listener that may return a routine; the trigger waits for it.
  using GenRoutineFn = std::function<std::optional<engine::Routine>(const std::string& type,
                                                                    const std::string& subType, int count)>;
  // A listener that calls `next` once it has finished, at once or later.
  using WaitCallbackFn = std::function<void(const std::string& type, const std::string& subType, int count,
                                            std::function<void()> next)>;
  // Listeners are known by identity: the same pointer added twice is one listener.
  using GenRoutineDelegate = std::shared_ptr<GenRoutineFn>;
  using WaitCallbackDelegate = std::shared_ptr<WaitCallbackFn>;

  struct ActionRecordArg {
    std::string Type;
    std::string SubType;
    int RecordCount = 0;
  };

  static KPrefs& Prefs();
  // The recorder, made on first use; null (logged) while the application
  // quits or when no runtime is in play.
  static KActionRecords* Instance();

  static engine::RoutineHandle AddCount(std::string_view type, std::string_view subType, int addCount);
  static engine::RoutineHandle AddCount(std::string_view type, int addCount) { return AddCount(type, {}, addCount); }
  static engine::RoutineHandle Mark(std::string_view type, std::string_view subType = {});
  static int GetCount(std::string_view type, std::string_view subType = {});
  static std::optional<engine::RoutineHandle> Event(std::string_view type, std::string_view subType, int extraArg);
  // -1: the bare key with count -1; any other value: the sub-type is its decimal text.
  static std::optional<engine::RoutineHandle> Event(std::string_view type, int extraArg);

  static void AddListener(std::string_view type, WaitCallbackDelegate waitCallback) { AddListener(type, {}, std::move(waitCallback)); }
  static void AddListener(std::string_view type, std::string_view subType, WaitCallbackDelegate waitCallback);
  static void AddListener(std::string_view type, GenRoutineDelegate emGentor) { AddListener(type, {}, std::move(emGentor)); }
  static void AddListener(std::string_view type, std::string_view subType, GenRoutineDelegate emGentor);
  static void UnBind(std::string_view type, std::string_view subType, const WaitCallbackDelegate& waitCallback);
  static void UnBind(std::string_view type, std::string_view subType, const GenRoutineDelegate& emGentor);
  static int GetDelegateCount(std::string_view type, std::string_view subType = {});
  static std::string MakeKey(std::string_view type, std::string_view subType);
  // The callback wait on the framework engine object (the recorder when
  // there is none).
  static engine::RoutineHandle WaitCallback(std::string_view type, std::string_view subType, int count,
                                            WaitCallbackDelegate func);

  // Deletes the stored entry; the counts in memory stay.
  void Reset();
  void Init();
  // Writes the counts (an empty set deletes the entry); false when they
  // could not be stored (reported), and the recorder stays dirty.
  bool Save();
  bool IsDirty() const { return _isDirty; }
  const ActionRecordText::Records& Records() const { return _records; }

  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Forgets the recorder (the run ended; tests).
  static void ResetInstance();

 private:
  template <typename T>
  struct Listeners {
    std::vector<T> ordered;  // registration order
    bool Add(T t);
    void Remove(const T& t);
  };

  static bool Quitting();
  engine::Routine CoTriggerEventFuncs(std::string type, std::string subType, int count);
  static engine::Routine CoWaitCallback(std::string type, std::string subType, int count, WaitCallbackDelegate func);
  int* Find(const std::string& key);
  engine::RoutineHandle Change(std::string_view type, std::string_view subType, int delta);

  bool _isDirty = false;
  ActionRecordText::Records _records;
  std::unordered_map<std::string, std::size_t> _index;
  std::unordered_map<std::string, Listeners<GenRoutineDelegate>> _actionRecordRoutine;
  std::unordered_map<std::string, Listeners<WaitCallbackDelegate>> _actionRecordWaitCallback;
  static inline bool s_quitting = false;
};

}  // namespace avg
