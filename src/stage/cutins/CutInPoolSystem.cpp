/*
 * Lends cut-in objects out of the shared object pool and takes them back, with one map from group
 * name to object as its only state. GetCutInObj fills the map on demand; both delete calls take
 * entries out first and then pass the objects through GiveBack, which blanks the picture before
 * the pool gets them. An entry can outlive its object, so lookups check the Ref as well as the
 * key.
 */
#include "src/stage/cutins/CutInPoolSystem.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

engine::GameObject* CutInPoolSystem::GetCutInObj(std::string_view name) {
  if (auto it = m_CutInObjDic.find(name); it != m_CutInObjDic.end()) {
    if (engine::GameObject* obj = it->second.Get(); obj && !obj->DestroyRequested()) return obj;
    m_CutInObjDic.erase(it);  // destroyed under us (a scene teardown): draw a new one
  }
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::GameObject* obj = pools ? pools->GetObject(ENUM_POOLTYPE::CutIn) : nullptr;
  if (!obj) {
    Log::Plain::Error(engine::Format("[CutInPoolSystem] no object for cut-in group \"{0}\": the CutIn pool gave none",
                                     name));
    return nullptr;
  }
  obj->SetName(name);
  // emplace leaves an existing key alone, so this relies on a stale entry having been erased
  // above.
  m_CutInObjDic.emplace(std::string(name), engine::Ref<engine::GameObject>(obj));
  return obj;
}

void CutInPoolSystem::GiveBack(engine::GameObject* obj) {
  if (!obj || obj->DestroyRequested()) return;
  // A parked object must not keep its picture: the bundle it came from may
  // be given back, and the next group drawing this object starts blank.
  if (engine::GameObject* role = obj->FindChild("Role"))
    if (auto* img = role->GetComponent<engine::RawImage>()) {
      img->SetTexture(nullptr);
      img->SetAlpha(0);
    }
  if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
    pools->RemoveObject(ENUM_POOLTYPE::CutIn, obj);
}

void CutInPoolSystem::DeleteCutInObj(std::string_view name, const std::function<void()>& func) {
  auto it = m_CutInObjDic.find(name);
  if (it == m_CutInObjDic.end()) return;
  // The pointer is read before the erase destroys the Ref, and the entry is gone before `func`
  // runs, so a callback that checks for the group finds no object.
  engine::GameObject* obj = it->second.Get();
  m_CutInObjDic.erase(it);
  GiveBack(obj);
  if (func) func();
}

void CutInPoolSystem::DeleteAllCutInObj() {
  // The map is emptied before the first object goes back; the clear is there because a moved-from
  // map has no guaranteed contents.
  auto objects = std::move(m_CutInObjDic);
  m_CutInObjDic.clear();
  for (auto& [name, ref] : objects) GiveBack(ref.Get());
}

bool CutInPoolSystem::isHasCutInObj(std::string_view name) const {
  auto it = m_CutInObjDic.find(name);
  return it != m_CutInObjDic.end() && it->second.Get() && !it->second.Get()->DestroyRequested();
}

std::vector<engine::GameObject*> CutInPoolSystem::GetAllCutInObj() const {
  std::vector<engine::GameObject*> out;
  out.reserve(m_CutInObjDic.size());
  for (const auto& [name, ref] : m_CutInObjDic)
    if (engine::GameObject* obj = ref.Get()) out.push_back(obj);
  return out;
}

}  // namespace avg
