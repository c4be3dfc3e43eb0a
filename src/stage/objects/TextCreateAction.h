#pragma once
#include "src/stage/objects/ScriptObjectCommands.h"  // IWYU pragma: export
