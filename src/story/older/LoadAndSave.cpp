#include "src/story/older/LoadAndSave.h"

#include <algorithm>
#include <utility>

namespace avg {

namespace {

struct State {
  std::vector<LoadAndSave::Kept> kept;
  bool needRecover = false;
  std::vector<ActionStr> recover;
  std::string traces;
  int slot = -1;
  std::vector<int> chosen;
};

State& Data() {
  static State state;
  return state;
}

}  // namespace

void LoadAndSave::AddAction(std::string_view name, ActionStr action) {
  Data().kept.push_back(Kept{std::string(name), std::move(action)});
}

void LoadAndSave::RemoveActions(std::string_view name) {
  std::erase_if(Data().kept, [name](const Kept& k) { return k.name == name; });
}

void LoadAndSave::RemoveActionsByType(std::string_view name, std::string_view type) {
  std::erase_if(Data().kept, [name, type](const Kept& k) { return k.name == name && k.action.type == type; });
}

const std::vector<LoadAndSave::Kept>& LoadAndSave::KeptActions() { return Data().kept; }

void LoadAndSave::RequestRecover(std::vector<ActionStr> actions, std::string traceText, int slot) {
  State& s = Data();
  s.needRecover = true;
  s.recover = std::move(actions);
  s.traces = std::move(traceText);
  s.slot = slot;
}

void LoadAndSave::AddChosenRecord(int index) { Data().chosen.push_back(index); }
const std::vector<int>& LoadAndSave::ChosenRecords() { return Data().chosen; }

bool LoadAndSave::NeedRecover() { return Data().needRecover; }

void LoadAndSave::SetNeedRecover(bool need) {
  Data().needRecover = need;
  if (!need) {
    Data().recover.clear();
    Data().traces.clear();
  }
}

const std::vector<ActionStr>& LoadAndSave::LoadAllData() { return Data().recover; }
const std::string& LoadAndSave::RecoverTraces() { return Data().traces; }
int LoadAndSave::LoadedSlot() { return Data().slot; }

void LoadAndSave::Uninit() { Data() = State{}; }

}  // namespace avg
