/*
 * Bundles a resource type, a name and a completion callback into one queue entry, which the table
 * store creates once per table file.
 */
#pragma once
// A preload step that loads one data-table file ("bytefile/{name}").
#include <any>
#include <functional>
#include <string>

#include "src/assets/ENUM_RESTYPE.h"
#include "src/assets/PreLoadInfoBase.h"

namespace avg {

class FilePreLoadInfo : public PreLoadInfoBase {
 public:
  using Handler = std::function<void(bool ok, const std::any& loaded)>;
  FilePreLoadInfo(ENUM_RESTYPE resType, std::string abName, Handler handle)
      : m_resType(resType), m_abName(std::move(abName)), m_handle(std::move(handle)) {}

  ENUM_RESTYPE ResType() const { return m_resType; }
  const std::string& AbName() const { return m_abName; }

 private:
  ENUM_RESTYPE m_resType;
  std::string m_abName;
  // May be empty, as DB_Manager passes nullptr; test it before calling, since an empty
  // std::function throws.
  Handler m_handle;
};

}  // namespace avg
