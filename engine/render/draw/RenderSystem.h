#pragma once
// The drawing pass is engine/draw; include "engine/draw/RenderSystem.h" instead.
#include "engine/draw/RenderSystem.h"
