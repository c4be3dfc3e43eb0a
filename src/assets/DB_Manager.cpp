#include "src/assets/DB_Manager.h"

#include <memory>
#include <string>

#include "src/assets/FilePreLoadInfo.h"
#include "src/assets/GamePreloadSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"

namespace avg {

void DB_Manager::InitData() {
  for (std::string_view file : kTableFiles) LoadData(file);
}

void DB_Manager::LoadData(std::string_view fileName) {
  GamePreloadSystem* queue = GameEntry::GameSystem()->GamePreloadSystem();
  // The rows are decoded once the table layer reads them; until then the
  // loaded file is not kept.
  queue->AddPreLoadInfo(std::make_unique<FilePreLoadInfo>(ENUM_RESTYPE::bytefile, std::string(fileName), nullptr));
}

}  // namespace avg
