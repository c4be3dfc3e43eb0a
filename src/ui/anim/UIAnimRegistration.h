#pragma once
// Makes the interface animations (and the alpha fade) known to templates by
// class name, and their operations callable by name from wired events.
namespace avg {

void RegisterUIAnimComponents();

}  // namespace avg
