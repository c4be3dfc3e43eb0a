#pragma once
// One scene object per character name, drawn from the object pool (pool
// Role: a copy of the character template) and given back on removal.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class RolePoolSystem {
 public:
  // The object registered under the name; otherwise a new one from the pool,
  // named after the character and registered. Null when the pool gives none.
  engine::GameObject* GetRoleObj(std::string_view name);
  // Gives the object back to the pool and forgets it, then runs `done`;
  // nothing when no object is registered under the name.
  void DeleteRoleObj(std::string_view name, const std::function<void()>& done = nullptr);
  void DeleteAllRoleObj();
  bool isHasRoleObj(std::string_view name) const;
  std::vector<engine::GameObject*> GetAllRoleObj() const;
  int GetRoleCount() const { return static_cast<int>(m_RoleObjDic.size()); }

 private:
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> m_RoleObjDic;
};

}  // namespace avg
