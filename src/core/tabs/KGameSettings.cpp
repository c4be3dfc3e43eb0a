/*
 * Keeps one table of rows per row class and fills it from tab texts. LoadTab parses at once, while
 * LazyLoadTab only stores functions that EnsureLoad runs at the first lookup; both end in
 * DoLoadTab, which updates a known row or creates and stores a new one. Lookups go through
 * FindInfo or RowsOf, which call EnsureLoad first. Duplicate-id handlers live outside the store
 * object in a static of their own, and Reset empties both along with the field cache.
 */
#include "src/core/tabs/KGameSettings.h"

#include <map>

#include "engine/core/Runtime.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "src/core/tabs/KTabFile.h"

namespace avg {
namespace {

// Exposes the slot itself so Reset can see whether a store exists without creating one.
std::unique_ptr<KGameSettings>& InstanceSlot() {
  static std::unique_ptr<KGameSettings> instance;
  return instance;
}

struct DuplicateHandlers {
  int next = 1;
  std::map<int, KGameSettings::DuplicatedIdHandler> handlers;
};
DuplicateHandlers& Handlers() {
  static DuplicateHandlers h;
  return h;
}

[[maybe_unused]] const bool g_resetAtEnd = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  KGameSettings::Reset();
});

}  // namespace

CBaseInfo* KGameSettings::Table::Find(std::string_view id) const {
  auto it = rows_.find(std::string(id));
  return it == rows_.end() ? nullptr : it->second.get();
}

// Replacing a row under a known id keeps its place in the order; only a new id is appended, so
// order_ and rows_ stay the same size.
void KGameSettings::Table::Store(const std::string& id, std::shared_ptr<CBaseInfo> row) {
  auto [it, added] = rows_.insert_or_assign(id, std::move(row));
  if (added) order_.push_back(id);
}

KGameSettings& KGameSettings::Instance() {
  auto& slot = InstanceSlot();
  if (!slot) slot = std::make_unique<KGameSettings>();
  return *slot;
}

void KGameSettings::Reset() {
  // The object stays (callers may hold it); what it holds goes.
  if (KGameSettings* store = InstanceSlot().get()) {
    store->SettingInfos.clear();
    store->LazyLoad.clear();
    store->InitAction = nullptr;
    store->InitProgressValue = 0;
  }
  // `next` is left counting, so a handler id held from an earlier run cannot remove a handler
  // added later.
  Handlers().handlers.clear();
  CBaseInfo::ClearTypeFieldCache();
}

engine::Routine KGameSettings::Init() {
  if (InitAction) {
    InitAction();
  } else {
    Log::Error("GameSettings沒有定義初始化行為！！！");
  }
  co_await engine::EndOfFrame{};
}

engine::Routine KGameSettings::UnInit() { co_return; }

void KGameSettings::CheckRowClass(const TabRowClass& type) {
  Debuger::Assert(type.type != nullptr && type.IsRowClass(), "{0} is not a row class of the table store",
                  type.type ? type.type->FullName() : std::string("(none)"));
}

// Registering a class again replaces its pending functions; nothing is read until EnsureLoad.
void KGameSettings::LazyLoadTab(const TabRowClass& type, std::vector<TabContentFunc> getTabContentFuncs) {
  CheckRowClass(type);
  LazyLoad.insert_or_assign(type.type->Index(), std::move(getTabContentFuncs));
}

// Pending lazy functions stay registered, so the next lookup still runs them and their rows are
// laid over these.
void KGameSettings::LoadTab(const TabRowClass& type, const std::vector<std::string>& contents) {
  CheckRowClass(type);
  DoLoadTab(type, contents);
}

void KGameSettings::DoLoadTab(const TabRowClass& type, const std::vector<std::string>& contents) {
  Debuger::Assert(type.IsRowClass(), "{0} cannot be made as a row", type.type ? type.type->FullName() : "(none)");
  for (const std::string& content : contents) {
    // Texts are applied in order, and the table is looked up again for each one, so a later text
    // sees and updates the rows of an earlier one.
    std::unique_ptr<KTabFile> tab = KTabFile::LoadFromString(content);
    // A class that had no table gets one only when its text loaded whole.
    auto existing = SettingInfos.find(type.type->Index());
    Table fresh;
    Table& table = existing != SettingInfos.end() ? existing->second : fresh;
    for (int row = 1; row <= tab->GetHeight(); ++row) {
      const std::string rawId = tab->GetString(row, std::string_view("Id"));
      if (CBaseInfo* found = table.Find(rawId)) {
        // Iterates over a copy so that a handler may add or remove handlers while it runs.
        for (const auto& [id, handler] : std::map(Handlers().handlers)) handler(*type.type, row, rawId);
        // Updated in place, so pointers already handed out by GetInfo show the new values. The
        // same three steps run for new rows: declared fields, extra columns, then Parse, which can
        // rely on both.
        CBaseInfo::ReadFromTab(*type.type, *found, *tab, row);
        found->CustomReadLine(*tab, row);
        found->Parse();
      } else {
        std::shared_ptr<CBaseInfo> made = type.create();
        CBaseInfo::ReadFromTab(*type.type, *made, *tab, row);
        made->CustomReadLine(*tab, row);
        made->Parse();
        // Copied before `made` is moved away, and taken after Parse, so the key is the row's final
        // Id: a cell "007" is stored under "7" unless the class changes it.
        const std::string id = made->Id;
        table.Store(id, std::move(made));
      }
    }
    if (existing == SettingInfos.end()) SettingInfos.emplace(type.type->Index(), std::move(fresh));
    tab->Close();
  }
}

void KGameSettings::EnsureLoad(const TabRowClass& type) {
  CheckRowClass(type);
  auto it = LazyLoad.find(type.type->Index());
  if (it == LazyLoad.end()) return;
  // Taken out and erased before anything runs, so a lookup of the same class from a content
  // function or Parse finds nothing pending and does not start the load again.
  std::vector<TabContentFunc> funcs = std::move(it->second);
  LazyLoad.erase(it);
  std::vector<std::string> contents;
  for (const TabContentFunc& f : funcs) contents.push_back(f());
  DoLoadTab(type, contents);
}

const KGameSettings::Table* KGameSettings::TableOf(const Type& type) const {
  auto it = SettingInfos.find(type.Index());
  return it == SettingInfos.end() ? nullptr : &it->second;
}

// Tells two misses apart in the log: the class has no table, or its table lacks the id. Both
// return null, and printLog = false silences them.
CBaseInfo* KGameSettings::FindInfo(const TabRowClass& type, std::string_view id, bool printLog) {
  EnsureLoad(type);
  const Table* table = TableOf(*type.type);
  if (!table) {
    if (printLog)
      Log::Error("嘗試Id {0}, 找不到类型配置{1}, 总类型数{2}", std::string(id), type.type->Name(),
                 static_cast<int>(SettingInfos.size()));
    return nullptr;
  }
  CBaseInfo* row = table->Find(id);
  if (!row && printLog)
    Log::Error("找不到类型{0} Id为{1}的配置对象, 类型表里共有对象{2}", type.type->Name(), std::string(id),
               static_cast<int>(table->Count()));
  return row;
}

// Logs a missing table unconditionally, unlike FindInfo.
const KGameSettings::Table* KGameSettings::RowsOf(const TabRowClass& type) {
  EnsureLoad(type);
  const Table* table = TableOf(*type.type);
  if (!table)
    Log::Error("找不到类型配置{0}, 总类型数{1}", type.type->Name(), static_cast<int>(SettingInfos.size()));
  return table;
}

// The returned number is the only handle for removal. Handlers run in ascending number, that is,
// in the order they were added.
int KGameSettings::AddFoundDuplicatedIdEvent(DuplicatedIdHandler handler) {
  DuplicateHandlers& h = Handlers();
  const int id = h.next++;
  h.handlers.emplace(id, std::move(handler));
  return id;
}

void KGameSettings::RemoveFoundDuplicatedIdEvent(int id) { Handlers().handlers.erase(id); }

}  // namespace avg
