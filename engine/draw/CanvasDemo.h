#pragma once
// A small canvas scene for looking at the drawing by eye: a picture, a text
// in Japanese and Chinese, a button and a half-transparent panel, loaded from
// a template (DemoCanvasTemplate()) whose pictures are made in code.
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// The template text of the demo.
std::string_view DemoCanvasTemplate();
// Loads the template and puts a copy in the active scene; null on failure
// (logged). The button logs a line when clicked.
GameObject* BuildCanvasDemo();

}  // namespace engine
