/*
 * Hands out one pooled scene object per character name and takes it back on removal. The name
 * table holds references that turn null once the scene destroys an object, so a lookup tests Get()
 * and does not rely on a found entry alone. GetRoleObj draws an object on demand, which makes
 * isHasRoleObj the call for a mere question.
 */
#include "src/stage/characters/RolePoolSystem.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

engine::GameObject* RolePoolSystem::GetRoleObj(std::string_view name) {
  if (auto it = m_RoleObjDic.find(name); it != m_RoleObjDic.end()) {
    if (engine::GameObject* obj = it->second.Get()) return obj;
    m_RoleObjDic.erase(it);  // destroyed under us (a scene teardown): draw a new one
  }
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::GameObject* obj = pools ? pools->GetObject(ENUM_POOLTYPE::Role) : nullptr;
  if (!obj) {
    Log::Plain::Error(engine::Format("[RolePoolSystem] no object for the character \"{0}\": the Role pool gave none",
                                     name));
    return nullptr;
  }
  obj->SetName(std::string(name));
  m_RoleObjDic.emplace(std::string(name), engine::Ref<engine::GameObject>(obj));
  return obj;
}

void RolePoolSystem::DeleteRoleObj(std::string_view name, const std::function<void()>& done) {
  auto it = m_RoleObjDic.find(name);
  if (it == m_RoleObjDic.end()) return;
  engine::GameObject* obj = it->second.Get();
  // Erased before the object goes back, so a `done` that asks for the same name draws a new
  // object. `done` also runs when the object was already destroyed.
  m_RoleObjDic.erase(it);
  if (obj)
    if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
      pools->RemoveObject(ENUM_POOLTYPE::Role, obj);
  if (done) done();
}

void RolePoolSystem::DeleteAllRoleObj() {
  // The table is emptied before the first object goes back. The clear() is needed because a
  // moved-from map has no guaranteed content.
  auto objects = std::move(m_RoleObjDic);
  m_RoleObjDic.clear();
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  for (auto& [name, ref] : objects)
    if (engine::GameObject* obj = ref.Get(); obj && pools) pools->RemoveObject(ENUM_POOLTYPE::Role, obj);
}

bool RolePoolSystem::isHasRoleObj(std::string_view name) const {
  auto it = m_RoleObjDic.find(name);
  return it != m_RoleObjDic.end() && it->second.Get() != nullptr;
}

std::vector<engine::GameObject*> RolePoolSystem::GetAllRoleObj() const {
  std::vector<engine::GameObject*> out;
  out.reserve(m_RoleObjDic.size());
  for (const auto& [name, ref] : m_RoleObjDic)
    if (engine::GameObject* obj = ref.Get()) out.push_back(obj);
  return out;
}

}  // namespace avg
