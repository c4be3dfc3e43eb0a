#pragma once
// The full-screen movie player on the registry's object.
#include "engine/core/Component.h"

namespace avg {

class GameMovie : public engine::Component {
 public:
  // True while a full-screen movie plays.
  bool IsPlay() const { return m_isPlay; }

 private:
  bool m_isPlay = false;
};

}  // namespace avg
