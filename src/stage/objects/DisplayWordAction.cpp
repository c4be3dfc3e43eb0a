/*
 * Types words into a named text object and ends when the player moves on. Do starts the typing
 * tween and a click wait; when typing ends, DoTypingDone starts a second wait, and OnClickWindow
 * either completes the typing or finishes the action. The callbacks can outlive the action or the
 * text object, so they hold a weak token for the first and a reference for the second. Recover
 * sets the final words directly.
 */
#include "src/stage/objects/DisplayWordAction.h"

#include <algorithm>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/state/Setting.h"
#include "src/story/mask/ClickMask.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/talk/TextUnits.h"

namespace avg {

namespace {

// The default counts only for a missing key. A key with any value but "true", in upper or lower
// case, gives false even when the default is true.
bool IsTrueText(const std::map<std::string, std::string>& sd, std::string_view key, bool def) {
  auto it = sd.find(std::string(key));
  if (it == sd.end()) return def;
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true";
}

}  // namespace

DisplayWordAction::DisplayWordAction(std::string_view text) {
  if (auto dict = SetArgs(text, SaveCond::Latest)) sd = std::move(*dict);
}

DisplayWordAction::~DisplayWordAction() {
  // Killed because its completion callback points to this action.
  if (tweener.IsActive()) tweener.Kill();
}

float DisplayWordAction::TypingSeconds(std::string_view content, float speed) {
  // Written as a negation so that NaN also gives 0, besides zero and negative speeds. Otherwise 40
  // units at speed 20 take 2 s.
  if (!(speed > 0)) return 0;
  return static_cast<float>(TextUnitLength(content)) / speed;
}

void DisplayWordAction::Finish() {
  state = ActionState::Complete;
  // The flag is set before the report, so a repeated call, even from within it, does not report
  // twice.
  if (!m_reported && StampedBatchSystem()) {
    m_reported = true;
    ReportEnd();
  }
}

void DisplayWordAction::Do() {
  const bool imme = IsTrueText(sd, "imme", false);
  state = imme ? ActionState::Complete : ActionState::Running;
  engine::GameObject* obj = ObjectManager::Get(target);
  text = obj ? obj->GetComponent<engine::Text>() : nullptr;
  const auto content = sd.find("content");
  const std::string words = content == sd.end() ? std::string() : content->second;
  // The shown words join the older back-log with the save text of this
  // moment (the scripts glue their words with no-break spaces).
  std::string line;
  line.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A no-break space is two bytes in UTF-8, C2 A0, so both are compared and the second is
    // skipped. A lone last byte cannot match, as compare then sees one byte against two.
    if (words.compare(i, 2, "\u00A0") == 0) {
      line += ' ';
      ++i;
    } else {
      line += words[i];
    }
  }
  // Recorded before the checks below, so the line reaches the back-log even when no text object
  // can show it.
  LoadAndSave::SaveDialogRecord("", line);
  if (!text) {
    Log::Error("DisplayWordAction: no text object named \"{0}\"; the words are not shown", target);
    Finish();
    return;
  }
  if (words.empty()) {
    text->SetText("");
    Finish();
    return;
  }
  const bool rich = IsTrueText(sd, "rich", true);
  float speed = Setting::GetWordSpeed();
  if (auto s = sd.find("speed"); s != sd.end())
    if (auto v = AVGUtils::ParseFloat(s->second); v && *v > 0) speed = *v;
  const float duration = TypingSeconds(words, speed);
  engine::Ref<engine::Text> ref(text);
  std::weak_ptr<int> alive = m_alive;
  tweener = engine::Tween::Text(
      text, [ref] { return ref ? ref->GetText() : std::string(); },
      [ref](const std::string& t) {
        if (engine::Text* x = ref.Get()) x->SetText(t);
      },
      words, duration, engine::TextOptions{.richText = rich});
  // Linear easing keeps the typing rate constant.
  tweener.SetEase(engine::Ease::Linear).OnComplete([this, alive] {
    if (!alive.expired()) DoTypingDone();
  });
  if (imme) {
    tweener.Complete();
    return;
  }
  ClickMask::WhenClick(
      [this, alive] {
        if (!alive.expired()) OnClickWindow();
      },
      duration + 1.0f, this);
}

void DisplayWordAction::DoTypingDone() {
  // Cleared first, so that the next click finds no active tween and finishes the action.
  tweener = engine::Tween();
  // An immediate action is already Complete and needs no further wait.
  if (state != ActionState::Running) return;
  const float expire =
      Setting::IsAutoMode() ? 1.0f - std::clamp(Setting::GetValue("autoModeSpeed") * 0.01f, 0.0f, 1.0f) : 1.0f;
  std::weak_ptr<int> alive = m_alive;
  ClickMask::WhenClick(
      [this, alive] {
        if (!alive.expired()) OnClickWindow();
      },
      expire, this);
}

void DisplayWordAction::OnClickWindow() {
  if (tweener.IsActive()) {
    // Shows the whole text; DoTypingDone waits for the next tap.
    tweener.Complete();
    return;
  }
  Finish();
}

// Skips the typing, the clicks and the back-log. The state becomes Complete one frame after the
// words are set, also when the text object is missing.
engine::Routine DisplayWordAction::Recover() {
  engine::GameObject* obj = ObjectManager::Get(target);
  if (engine::Text* t = obj ? obj->GetComponent<engine::Text>() : nullptr) {
    auto content = sd.find("content");
    t->SetText(content == sd.end() ? std::string() : content->second);
  }
  co_await engine::NextFrame{};
  state = ActionState::Complete;
}

}  // namespace avg
