#pragma once
// The drawing pass is engine/draw; include "engine/draw/CanvasDemo.h" instead.
#include "engine/draw/CanvasDemo.h"
