#pragma once
// The story engine's command classes that scripts create by name
// (Helper.ExecAction). The wiring registers them, and the stage's, on the
// story module's factory.
namespace avg {

class ActionFactory;

void RegisterStoryActions(ActionFactory& factory);

}  // namespace avg
