#pragma once
// The drawing pass is engine/draw; include "engine/draw/RenderRegistration.h" instead.
#include "engine/draw/RenderRegistration.h"
