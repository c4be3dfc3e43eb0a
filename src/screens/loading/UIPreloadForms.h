#pragma once
// The twelve start-up loading screens, one per route character. Each is the
// loading screen with a template of its own ("ui/uipreload_<name>"); the
// class name gives the key, so nothing else is declared.
#include <array>

#include "src/screens/loading/uipreload.h"
#include "src/ui/BaseUIForm.h"

namespace avg {

class UIPreload_Fenk : public uipreload {};
class UIPreload_Garv : public uipreload {};
class UIPreload_Wov : public uipreload {};
class UIPreload_Qirn : public uipreload {};
class UIPreload_Cuve : public uipreload {};
class UIPreload_Zub : public uipreload {};
class UIPreload_Vyx : public uipreload {};
class UIPreload_Wesp : public uipreload {};
class UIPreload_Jom : public uipreload {};
class UIPreload_Qox : public uipreload {};
class UIPreload_Lusk : public uipreload {};
class UIPreload_Tolv : public uipreload {};

// The twelve in the order of the start-up draw: a seeded run depends on it.
inline const std::array<FormClass, 12>& PreloadFormTypes() {
  static const std::array<FormClass, 12> types = {
      FormClass::Of<UIPreload_Fenk>(), FormClass::Of<UIPreload_Garv>(), FormClass::Of<UIPreload_Wov>(),
      FormClass::Of<UIPreload_Qirn>(), FormClass::Of<UIPreload_Cuve>(), FormClass::Of<UIPreload_Tolv>(),
      FormClass::Of<UIPreload_Zub>(),  FormClass::Of<UIPreload_Vyx>(),  FormClass::Of<UIPreload_Wesp>(),
      FormClass::Of<UIPreload_Jom>(),  FormClass::Of<UIPreload_Qox>(),  FormClass::Of<UIPreload_Lusk>()};
  return types;
}

}  // namespace avg
