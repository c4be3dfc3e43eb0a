/*
 * Registers a callback that copies template fields onto a Camera through its setters.
 */
#include "engine/draw/RenderRegistration.h"

#include "engine/canvas/Template.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterRenderComponents() {
  RegisterTemplateComponent<Camera>("Camera", [](Camera& c, const TemplateFields& f) {
    // The camera's present value is the fallback, so a missing field changes nothing.
    c.SetOrthographicSize(f.Float("orthographicSize", c.OrthographicSize()));
    c.SetDepth(f.Float("depth", c.Depth()));
    std::string clear = f.String("clearFlags", "SolidColor");
    // Any text other than "Nothing" counts as SolidColor.
    c.SetClearFlags(clear == "Nothing" ? CameraClearFlags::Nothing : CameraClearFlags::SolidColor);
    if (f.Has("backgroundColor")) c.SetBackgroundColor(f.GetColor("backgroundColor"));
  });
}

}  // namespace engine
