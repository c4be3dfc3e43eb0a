#pragma once
// The twelve start-up loading screens, one per route character. Each is the
// loading screen with a template of its own ("ui/uipreload_<name>"); the
// class name gives the key, so nothing else is declared.
#include "src/screens/uipreload.h"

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

}  // namespace avg
