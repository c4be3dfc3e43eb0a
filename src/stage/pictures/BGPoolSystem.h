#pragma once
// The background objects in use, by seed: each shown background is one
// pooled object (ENUM_POOLTYPE BG, a rect object with an image child "bg")
// named after its seed, given back to the pool when the background goes.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class BGPoolSystem {
 public:
  // The object registered under the seed, else a new one from the pool
  // (named with the seed's text and registered); null when the pool gives none.
  engine::GameObject* GetBGObj(int seed);
  // Gives the object registered under `name` back to the pool and forgets it.
  void DeleteBGObj(std::string_view name);
  // Objects in use now.
  std::size_t Count() const { return m_BGObjDic.size(); }

 private:
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> m_BGObjDic;
};

}  // namespace avg
