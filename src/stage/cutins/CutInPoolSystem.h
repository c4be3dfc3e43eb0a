#pragma once
// The cut-in objects in use, by group name: each group on stage is one
// pooled object (ENUM_POOLTYPE CutIn: a root that is placed and scaled,
// with a child "Role" carrying the picture and its size) named after the
// group, given back to the pool when the group goes.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class CutInPoolSystem {
 public:
  // The group's object; when it has none, a new one from the pool, named
  // after the group and kept (null, and nothing kept, when the pool gives
  // none). Every caller that asks for a group thereby creates its object.
  engine::GameObject* GetCutInObj(std::string_view name);
  // Gives the group's object back to the pool (its picture cleared), forgets
  // it, then runs `func` when given; nothing when the group has no object.
  void DeleteCutInObj(std::string_view name, const std::function<void()>& func = {});
  // Every object back to the pool; the map is emptied.
  void DeleteAllCutInObj();
  // Whether the group has a live object.
  bool isHasCutInObj(std::string_view name) const;
  std::vector<engine::GameObject*> GetAllCutInObj() const;
  int GetCutInCount() const { return static_cast<int>(m_CutInObjDic.size()); }

 private:
  static void GiveBack(engine::GameObject* obj);

  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> m_CutInObjDic;
};

}  // namespace avg
