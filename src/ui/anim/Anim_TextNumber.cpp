/*
 * Counts by polling: PlayNumberAnim works out a fixed step and sets bPlay, Update adds the step,
 * and Write puts the result into the text. The text itself gives the starting value, so a call
 * made during a count goes on from the rounded number on screen.
 */
#include "src/ui/anim/Anim_TextNumber.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

void Anim_TextNumber::LoadFields(const engine::TemplateFields& f) {
  if (auto* t = f.ComponentRef<engine::Text>("text")) text = t;
  DecimalsCount = f.Int("DecimalsCount", DecimalsCount);
  Duration = f.Float("Duration", Duration);
}

void Anim_TextNumber::OnCloned(const engine::CloneMap& map) { text = map.Map(text); }

void Anim_TextNumber::PlayNumberAnim(float target) {
  engine::Text* t = text ? text.Get() : Owner().GetComponent<engine::Text>();
  if (!t) {
    Log::Plain::Warning("[Anim_TextNumber] " + Owner().HierarchyPath() + ": no text to count in");
    return;
  }
  text = t;
  newNumber = target;
  const std::string& shown = t->GetText();
  char* end = nullptr;
  // strtod takes the number at the front and ignores the rest, so "12 coins" starts from 12.
  const double present = std::strtod(shown.c_str(), &end);
  if (end == shown.c_str()) {
    Log::Plain::Warning("[Anim_TextNumber] " + Owner().HierarchyPath() + ": \"" + shown +
                        "\" is no number; counting from 0");
  }
  curNumber = end == shown.c_str() ? 0.0 : present;
  // From 0 to 90 in 1 second the step is 90 / 45 = 2. With a Duration of zero or less the step is
  // the whole distance.
  intervalNumber = Duration > 0 ? (newNumber - curNumber) / Duration * deltaTime : newNumber - curNumber;
  curTime = 0;
  bPlay = true;
}

void Anim_TextNumber::Update() {
  if (!bPlay) return;
  curTime += engine::Time::DeltaTime();
  if (curTime < deltaTime) return;
  // Time beyond deltaTime is dropped, not carried over: at 30 frames a second, 45 steps take about
  // 1.5 seconds.
  curTime = 0;
  curNumber += intervalNumber;
  // A zero step never passes the target: the number is already there.
  if (intervalNumber == 0 || (intervalNumber > 0 && curNumber > newNumber) ||
      (intervalNumber < 0 && curNumber < newNumber)) {
    // An overshoot is cut before it is written: from 0 to 10 with zero Duration, the first step
    // shows 10, the second reaches 20, is pulled back to 10 and ends the count.
    curNumber = newNumber;
    bPlay = false;
  }
  Write();
}

void Anim_TextNumber::Write() {
  engine::Text* t = text.Get();
  if (!t) {
    bPlay = false;
    return;
  }
  char buffer[64];
  const int decimals = DecimalsCount < 0 ? 0 : (DecimalsCount > 15 ? 15 : DecimalsCount);
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, curNumber);
  t->SetText(buffer);
}

}  // namespace avg
