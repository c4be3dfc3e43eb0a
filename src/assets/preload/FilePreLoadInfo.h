#pragma once
// A preload step that loads one data-table file: the text asset of that name
// in the bundle "bytefile/{name}". Only the bytefile resource type loads
// anything; a step of any other type starts and never completes.
#include <functional>
#include <string>

#include "src/assets/tables/ENUM_RESTYPE.h"
#include "src/assets/preload/PreLoadInfoBase.h"
#include "src/assets/loaders/ResourceObject.h"

namespace avg {

class FilePreLoadInfo : public PreLoadInfoBase {
 public:
  // (ok flag, the loaded object: the table's text asset, or null).
  using Handler = std::function<void(bool ok, const ResourceObject& loaded)>;

  FilePreLoadInfo(ENUM_RESTYPE resType, std::string abName, Handler handle)
      : m_resType(resType), m_abName(std::move(abName)), m_handle(std::move(handle)) {}

  void Do() override;

  ENUM_RESTYPE ResType() const { return m_resType; }
  const std::string& AbName() const { return m_abName; }

 private:
  void _LoadFileComplete(bool ok, const ResourceObject& loaded);

  ENUM_RESTYPE m_resType;
  std::string m_abName;
  Handler m_handle;
};

}  // namespace avg
