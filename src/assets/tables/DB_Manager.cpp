#include "src/assets/tables/DB_Manager.h"

#include <memory>
#include <string>

#include "src/assets/preload/FilePreLoadInfo.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/loaders/ResourceObject.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"

namespace avg {

// Only DBCount reads this list; it simply follows the load order.
void DB_Manager::InitDBList() {
  m_dbList.clear();
  m_dbList.reserve(kTableFileCount);
  ForEachTableFile([this]<typename Row>() { m_dbList.push_back(&Table<Row>()); });
}

void DB_Manager::InitData() {
  ForEachTableFile([this]<typename Row>() { LoadData(TableFileName<Row>, Table<Row>()); });
}

template <typename Row>
void DB_Manager::LoadData(std::string_view fileName, T_DB<Row>& table) {
  GamePreloadSystem* queue = GameRegistry::Get<GamePreloadSystem>();
  std::string name(fileName);
  queue->AddPreLoadInfo(std::make_unique<FilePreLoadInfo>(
      ENUM_RESTYPE::bytefile, name, [&table, name](bool ok, const ResourceObject& loaded) {
        // A table that did not load stays empty and the game goes on; say
        // so once, since readers will find no rows in it.
        std::shared_ptr<engine::TextAsset> text = loaded.Get<engine::TextAsset>();
        if (!ok || !text) {
          Log::Plain::Error(engine::Format("Table file \"{0}\" could not be loaded; table {1} stays empty", name,
                                           Row::ClassName));
          return;
        }
        ConvertData(table, text->Bytes());
      }));
}

}  // namespace avg
