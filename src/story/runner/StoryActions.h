#pragma once
// The story engine's command classes that scripts create by name
// (Helper.ExecAction). The wiring registers them, and the stage's, on the
// story module's factory.
namespace avg {

class ActionFactory;

void RegisterStoryActions(ActionFactory& factory);

// The kinds of the stage-state record that the story's commands replay
// (sounds, voices and the text window), into the save replay table.
void RegisterStorySaveReplays();

}  // namespace avg
