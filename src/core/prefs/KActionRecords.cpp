/*
 * Counts actions in one component that is made on demand and loads its stored counts in Init. A
 * change updates the count, marks the recorder dirty and starts a routine that runs the listeners
 * of that key; an event starts the same routine without touching a count. Routine producers are
 * awaited first, one after another, then the callback listeners. Dirty counts are written through
 * KPrefs from Update, on destruction and on quitting.
 */
#include "src/core/prefs/KActionRecords.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {
namespace {

engine::Ref<KActionRecords>& InstanceRef() {
  static engine::Ref<KActionRecords> ref;
  return ref;
}

// Without this, a later run in the same process would still find s_quitting set by the earlier one
// and refuse to make a recorder.
[[maybe_unused]] const bool g_resetAtEnd = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  KActionRecords::ResetInstance();
});

}  // namespace

// Equality is that of the shared pointers, so two delegates made separately from the same lambda
// count as two listeners.
template <typename T>
bool KActionRecords::Listeners<T>::Add(T t) {
  if (std::find(ordered.begin(), ordered.end(), t) != ordered.end()) return false;
  ordered.push_back(std::move(t));
  return true;
}

template <typename T>
void KActionRecords::Listeners<T>::Remove(const T& t) {
  auto it = std::find(ordered.begin(), ordered.end(), t);
  if (it != ordered.end()) ordered.erase(it);
}

// The seed is bound to the sealed text as associated data, so counts stored under one kPrefsSeed
// do not open after it is changed.
KPrefs& KActionRecords::Prefs() {
  static KPrefs prefs(kPrefsSeed);
  return prefs;
}

void KActionRecords::ResetInstance() {
  InstanceRef() = nullptr;
  s_quitting = false;
}

// Having no current runtime counts as quitting, since there is then nothing to host a new
// recorder.
bool KActionRecords::Quitting() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return s_quitting || !runtime || runtime->QuitRequested();
}

// An existing recorder is returned even while quitting; only making a new one is refused. Init
// runs before the pointer is handed out, so the first caller already sees the stored counts.
KActionRecords* KActionRecords::Instance() {
  if (KActionRecords* live = InstanceRef().Get()) return live;
  if (Quitting()) {
    Log::LogErrorWithStack("[错误埋点]Error Instance Action Recods!  请查看堆栈, 尽快修复！！！");
    return nullptr;
  }
  engine::GameObject* obj = engine::GameObject::Create(kObjectName);
  obj->DontDestroyOnLoad();
  KActionRecords* recorder = obj->AddComponent<KActionRecords>();
  InstanceRef() = recorder;
  recorder->Init();
  return recorder;
}

std::string KActionRecords::MakeKey(std::string_view type, std::string_view subType) {
  if (subType.empty()) return std::string(type);
  return std::string(type) + "-" + std::string(subType);
}

// The pointer leads into _records and is good only until a new record is appended, which may move
// the vector's storage. Null means the key has not been recorded.
int* KActionRecords::Find(const std::string& key) {
  auto it = _index.find(key);
  return it == _index.end() ? nullptr : &_records[it->second].second;
}

engine::RoutineHandle KActionRecords::Change(std::string_view type, std::string_view subType, int delta) {
  const std::string key = MakeKey(type, subType);
  // Checked before anything is stored, because a key holding a separator would be split
  // differently when the text is read back.
  if (!ActionRecordText::WritableKey(key)) {
    Log::Error("Action key cannot be recorded (\"|\", \":\" or blanks at its ends): {0}", key);
    return {};
  }
  int* count = Find(key);
  if (!count) {
    // The size is taken before the append, so it is the position of the new record: with 3 records
    // present the new key gets index 3. Records are not erased singly, so indexed positions stay
    // right.
    _index.emplace(key, _records.size());
    _records.emplace_back(key, 0);
    count = &_records.back().second;
  }
  *count += delta;
  _isDirty = true;
  // The routine gets its own strings and the count as it is now, so later changes to the same key
  // do not alter what these listeners are told.
  return StartRoutine(CoTriggerEventFuncs(std::string(type), std::string(subType), *count));
}

engine::RoutineHandle KActionRecords::AddCount(std::string_view type, std::string_view subType, int addCount) {
  KActionRecords* recorder = Instance();
  return recorder ? recorder->Change(type, subType, addCount) : engine::RoutineHandle();
}

engine::RoutineHandle KActionRecords::Mark(std::string_view type, std::string_view subType) {
  return AddCount(type, subType, 1);
}

int KActionRecords::GetCount(std::string_view type, std::string_view subType) {
  KActionRecords* recorder = Instance();
  if (!recorder) return 0;
  // Looking up an unknown key does not create a record; it simply counts as 0.
  const int* count = recorder->Find(MakeKey(type, subType));
  return count ? *count : 0;
}

std::optional<engine::RoutineHandle> KActionRecords::Event(std::string_view type, std::string_view subType,
                                                           int extraArg) {
  // Asked first so that an event raised while quitting is dropped quietly, without the error
  // Instance logs, and does not start on a recorder that is still alive.
  if (Quitting()) return std::nullopt;
  KActionRecords* recorder = Instance();
  if (!recorder) return std::nullopt;
  return recorder->StartRoutine(recorder->CoTriggerEventFuncs(std::string(type), std::string(subType), extraArg));
}

std::optional<engine::RoutineHandle> KActionRecords::Event(std::string_view type, int extraArg) {
  if (extraArg == -1) return Event(type, {}, -1);
  // Event("Level", 3) reaches the listeners of "Level-3" with count 3, while Event("Level", -1)
  // reaches those of "Level" with count -1.
  return Event(type, std::to_string(extraArg), extraArg);
}

void KActionRecords::AddListener(std::string_view type, std::string_view subType, WaitCallbackDelegate waitCallback) {
  // Both the pointer and the function inside it are checked, since calling an empty std::function
  // would throw later, when the event fires.
  if (!waitCallback || !*waitCallback) {
    Log::Error("[AddListener]waitCallback Cannnot null!");
    return;
  }
  if (KActionRecords* recorder = Instance())
    recorder->_actionRecordWaitCallback[MakeKey(type, subType)].Add(std::move(waitCallback));
}

void KActionRecords::AddListener(std::string_view type, std::string_view subType, GenRoutineDelegate emGentor) {
  if (!emGentor || !*emGentor) {
    Log::Error("[AddListener]emGentor Cannnot null!");
    return;
  }
  if (KActionRecords* recorder = Instance())
    recorder->_actionRecordRoutine[MakeKey(type, subType)].Add(std::move(emGentor));
}

void KActionRecords::UnBind(std::string_view type, std::string_view subType, const WaitCallbackDelegate& waitCallback) {
  if (KActionRecords* recorder = Instance()) {
    // Uses find instead of the index operator, so unbinding from a key nobody listens to does not
    // leave an empty entry behind.
    auto it = recorder->_actionRecordWaitCallback.find(MakeKey(type, subType));
    if (it != recorder->_actionRecordWaitCallback.end()) it->second.Remove(waitCallback);
  }
}

void KActionRecords::UnBind(std::string_view type, std::string_view subType, const GenRoutineDelegate& emGentor) {
  if (KActionRecords* recorder = Instance()) {
    auto it = recorder->_actionRecordRoutine.find(MakeKey(type, subType));
    if (it != recorder->_actionRecordRoutine.end()) it->second.Remove(emGentor);
  }
}

int KActionRecords::GetDelegateCount(std::string_view type, std::string_view subType) {
  KActionRecords* recorder = Instance();
  if (!recorder) return 0;
  const std::string key = MakeKey(type, subType);
  std::size_t n = 0;
  if (auto it = recorder->_actionRecordRoutine.find(key); it != recorder->_actionRecordRoutine.end())
    n += it->second.ordered.size();
  if (auto it = recorder->_actionRecordWaitCallback.find(key); it != recorder->_actionRecordWaitCallback.end())
    n += it->second.ordered.size();
  return static_cast<int>(n);
}

engine::RoutineHandle KActionRecords::WaitCallback(std::string_view type, std::string_view subType, int count,
                                                   WaitCallbackDelegate func) {
  engine::Component* host = AppEngine::EngineInstance();
  // Instance is called only when there is no engine object, so a recorder is not made needlessly.
  if (!host) host = Instance();
  if (!host || !func || !*func) return {};
  return host->StartRoutine(CoWaitCallback(std::string(type), std::string(subType), count, std::move(func)));
}

// The strings are taken by value because the coroutine outlives the call that starts it; views of
// the caller's text could dangle after the first suspension.
engine::Routine KActionRecords::CoTriggerEventFuncs(std::string type, std::string subType, int count) {
  const std::string key = MakeKey(type, subType);
  // Each phase walks a copy: listeners added or removed meanwhile change
  // the next event, not this one.
  const std::vector<GenRoutineDelegate> producers = _actionRecordRoutine[key].ordered;
  for (const GenRoutineDelegate& producer : producers) {
    std::optional<engine::Routine> routine = (*producer)(type, subType, count);
    if (!routine) continue;
    engine::RoutineHandle handle = StartRoutine(std::move(*routine));
    // Waiting here keeps the producers in sequence: the next one is not called until this routine
    // has finished.
    co_await handle;
  }
  // This copy is taken after the producers are done, so a wait callback they add or remove already
  // counts in this event.
  const std::vector<WaitCallbackDelegate> callbacks = _actionRecordWaitCallback[key].ordered;
  for (const WaitCallbackDelegate& callback : callbacks) {
    engine::RoutineHandle handle = WaitCallback(type, subType, count, callback);
    co_await handle;
  }
}

engine::Routine KActionRecords::CoWaitCallback(std::string type, std::string subType, int count,
                                               WaitCallbackDelegate func) {
  // The flag is shared with the continuation, so a late call to it still writes to live memory
  // even if this coroutine is gone. A listener that calls it at once costs no frame; one that
  // never calls it keeps the wait, and the listeners behind it, pending.
  auto waiting = std::make_shared<bool>(true);
  (*func)(type, subType, count, [waiting] { *waiting = false; });
  while (*waiting) co_await engine::NextFrame{};
}

// Empty content makes SetKey delete the entry. The dirty flag is left alone, and the counts kept
// in memory are stored again by the next successful Save.
void KActionRecords::Reset() { Prefs().SetKey(kPrefsKey, "", true); }

void KActionRecords::Init() {
  const std::optional<std::string> text = Prefs().GetKey(kPrefsKey, true);
  std::vector<std::string> skipped;
  _records = ActionRecordText::Read(text.value_or(""), &skipped);
  for (const std::string& piece : skipped) Log::Warning("Action record without a count skipped: {0}", piece);
  _index.clear();
  // Read returns each key once, so every record gets its own index entry.
  for (std::size_t i = 0; i < _records.size(); ++i) _index.emplace(_records[i].first, i);
}

bool KActionRecords::Save() {
  if (!Prefs().SetKey(kPrefsKey, ActionRecordText::Write(_records), true)) return false;
  _isDirty = false;
  return true;
}

void KActionRecords::Update() {
  engine::Runtime* runtime = engine::Runtime::Current();
  // A change made in frame 501 is written in frame 1000 at the latest while updates run. If that
  // write fails the flag stays set and the next multiple of kSaveInterval tries again.
  if (_isDirty && runtime && runtime->FrameCount() % kSaveInterval == 0) Save();
}

void KActionRecords::OnDestroy() {
  if (_isDirty) Save();
}

void KActionRecords::OnApplicationQuit() {
  // Set before saving, so from here on no new recorder is made. If the save succeeds, a following
  // OnDestroy finds nothing dirty and does not write twice.
  s_quitting = true;
  if (_isDirty) Save();
}

}  // namespace avg
