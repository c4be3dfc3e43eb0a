#pragma once
// A single-instance holder of save operations that do nothing: the slots
// are saved and loaded by the game data module. Kept so callers written
// against it link; it holds no state.
namespace avg {

class ActionBase;
class GameSaveData;

class GameLoadSaveDataSystem {
 public:
  // The one instance, created on the first request.
  static GameLoadSaveDataSystem& Instance();

  void LoadSaveData(const GameSaveData& /*data*/, bool /*isClearHistory*/) {}
  void SaveData(const GameSaveData& /*data*/, int /*index*/) {}
  void CreateStartSaveData() {}
  void CreateSaveData(const ActionBase* /*action*/) {}

 private:
  GameLoadSaveDataSystem() = default;
};

}  // namespace avg
