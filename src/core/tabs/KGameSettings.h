#pragma once
// The framework's table store: per row class, every row by its Id, loaded
// from tab table texts on request or lazily on first access. Loading a class
// again adds and updates rows, it never removes one. The store is the run's:
// it empties when the runtime ends.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "src/core/IModuleInitable.h"
#include "src/core/Type.h"
#include "src/core/tabs/CBaseInfo.h"

namespace avg {

// A class named where the store takes a row class: its type and how to make
// one. A class that is not a row class has no factory, and the store's
// checked operations refuse it.
struct TabRowClass {
  const Type* type = nullptr;
  std::function<std::unique_ptr<CBaseInfo>()> create;

  template <typename T>
  static TabRowClass Of() {
    TabRowClass c{&Type::Of<T>(), nullptr};
    if constexpr (std::is_base_of_v<CBaseInfo, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      c.create = [] { return std::make_unique<T>(); };
    return c;
  }
  bool IsRowClass() const { return static_cast<bool>(create); }
};

class KGameSettings : public IModuleInitable {
 public:
  // The rows of one class, in the order their ids were first stored.
  class Table {
   public:
    CBaseInfo* Find(std::string_view id) const;
    void Store(const std::string& id, std::shared_ptr<CBaseInfo> row);
    std::size_t Count() const { return order_.size(); }
    const std::vector<std::string>& Ids() const { return order_; }

   private:
    std::vector<std::string> order_;
    std::unordered_map<std::string, std::shared_ptr<CBaseInfo>> rows_;
  };

  using TabContentFunc = std::function<std::string()>;
  using DuplicatedIdHandler = std::function<void(const Type& type, int row, const std::string& id)>;

  static KGameSettings& Instance();

  // Runs InitAction (or logs "GameSettings沒有定義初始化行為！！！"), then
  // waits for the end of the frame.
  engine::Routine Init() override;
  engine::Routine UnInit();
  double InitProgress() const override { return InitProgressValue; }

  void LazyLoadTab(const TabRowClass& type, std::vector<TabContentFunc> getTabContentFuncs);
  void LoadTab(const TabRowClass& type, const std::vector<std::string>& contents);
  template <typename T>
  void LoadTab(const std::vector<std::string>& contents) {
    LoadTab(TabRowClass::Of<T>(), contents);
  }
  void ForceLoadTab(const TabRowClass& type, const std::vector<std::string>& contents) { DoLoadTab(type, contents); }
  void DoLoadTab(const TabRowClass& type, const std::vector<std::string>& contents);
  void EnsureLoad(const TabRowClass& type);
  template <typename T>
  void EnsureLoad() {
    EnsureLoad(TabRowClass::Of<T>());
  }

  // The row of class T with that id, or null (with printLog, an error names
  // what was missing).
  template <typename T>
  T* GetInfo(std::string_view id, bool printLog = true) {
    return dynamic_cast<T*>(FindInfo(TabRowClass::Of<T>(), id, printLog));
  }
  template <typename T>
  T* GetInfo(int id, bool printLog = true) {
    return GetInfo<T>(std::to_string(id), printLog);
  }
  // Every row of class T that `filter` accepts (all without one), in the
  // table's order; an empty optional (logged) when T has no table.
  template <typename T>
  std::optional<std::vector<T*>> GetInfos(const std::function<bool(const T&)>& filter = {}) {
    const Table* table = RowsOf(TabRowClass::Of<T>());
    if (!table) return std::nullopt;
    std::vector<T*> out;
    for (const std::string& id : table->Ids())
      if (T* row = dynamic_cast<T*>(table->Find(id)); row && (!filter || filter(*row))) out.push_back(row);
    return out;
  }

  static int AddFoundDuplicatedIdEvent(DuplicatedIdHandler handler);
  static void RemoveFoundDuplicatedIdEvent(int id);

  const Table* TableOf(const Type& type) const;
  std::size_t TableCount() const { return SettingInfos.size(); }

  std::function<void()> InitAction;
  double InitProgressValue = 0;

  // Forgets every table and lazy text (the run ended; tests).
  static void Reset();

 private:
  static void CheckRowClass(const TabRowClass& type);
  CBaseInfo* FindInfo(const TabRowClass& type, std::string_view id, bool printLog);
  const Table* RowsOf(const TabRowClass& type);

  std::unordered_map<std::type_index, Table> SettingInfos;
  std::unordered_map<std::type_index, std::vector<TabContentFunc>> LazyLoad;
};

}  // namespace avg
