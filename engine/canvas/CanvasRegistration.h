#pragma once
// The canvas classes as template components.

namespace engine {

// Registers the canvas widgets, the event system and the atlas component
// under their class names ("Image", "Text", "Button", ...), each with the
// reader of its template fields. Safe to call more than once; template
// loading calls it. What it registers is what the program contains, not
// state of a run: it stays for the program's life.
void RegisterCanvasComponents();

}  // namespace engine
