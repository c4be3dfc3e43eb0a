/*
 * Runs the script commands that make animated pictures, drive them and make texts. Each hands
 * SetArgs its text with a save condition, calls the matching manager and completes within Do,
 * reporting its end only when a batch of the story module runs it. Only the picture command loads
 * something first: Prepare fetches the sheet that Do passes on.
 */
#include "src/stage/objects/ScriptObjectCommands.h"

#include <algorithm>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/ResourceObject.h"
#include "src/core/Log.h"
#include "src/stage/objects/ScriptAssetLoad.h"
#include "src/stage/objects/AnimManager.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

bool SaveIgnored(const std::map<std::string, std::string>& sd) {
  auto it = sd.find("saveIgnore");
  if (it == sd.end()) return false;
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true";
}

}  // namespace

AnimCreateAction::AnimCreateAction(std::string_view text) {
  args = std::string(text);
  sd = AVGUtils::str2dict(text);
  if (auto it = sd.find("path"); it != sd.end()) path = it->second;
  // Ready at once without a sheet; else once Prepare's load has ended.
  if (!path.empty()) ActionLoadingState = LoadingState::NotLoading;
}

void AnimCreateAction::Prepare() {
  if (path.empty() || m_loading) return;
  m_loading = true;
  ActionLoadingState = LoadingState::Loading;
  // The command may be gone (a scene jump) before the sheet arrives.
  std::weak_ptr<int> alive = m_alive;
  LoadScriptAsset(path, [this, alive](bool ok, const ResourceObject& result) {
    if (alive.expired()) return;
    if (ok) tex2d = result.Get<engine::Texture>();
    if (!tex2d) {
      error = true;
      Log::Error("AnimCreateAction: the sheet \"{0}\" did not load; the picture has no texture", path);
    }
    // Set after a failure too, so the command is not held up and Do makes the picture without a
    // texture.
    ActionLoadingState = LoadingState::Complete;
  });
}

void AnimCreateAction::Do() {
  SetArgs(args, SaveCond::Latest);
  // Comes after SetArgs, which is given the usual condition, so that "saveIgnore" has the last
  // word.
  if (SaveIgnored(sd)) dirtyType = SaveCond::NotSave;
  std::string text = args;
  engine::GameObject* parentNode = nullptr;
  if (auto parent = sd.find("parent"); parent != sd.end()) {
    // Copied before the erase, which would destroy the string the iterator refers to.
    const std::string parentName = parent->second;
    sd.erase(parent);
    if (engine::RawImage* img = ObjectManager::GetImage(parentName)) {
      parentNode = &img->Owner();
    } else {
      // No image has the parent's name, so an empty one is made to hold the picture. For a missing
      // parent "bg", an untextured image "bg" is created and the text passed on no longer contains
      // "parent".
      text = AVGUtils::dict2str(sd);
      if (engine::RawImage* made = ObjectManager::CreateImage(nullptr, " name:" + parentName, nullptr, nullptr))
        parentNode = &made->Owner();
    }
  }
  AnimManager::Create(tex2d, text, parentNode);
  state = ActionState::Complete;
  if (StampedBatchSystem()) ReportEnd();
}

void AnimExecAction::Do() {
  SetArgs(args, SaveCond::LatestAction);
  AnimManager::Execute(args);
  state = ActionState::Complete;
  if (StampedBatchSystem()) ReportEnd();
}

void TextCreateAction::Do() {
  const auto dict = SetArgs(args, SaveCond::TillRemove);
  // Without a dictionary from SetArgs there is no "saveIgnore" to read, and the condition given
  // above stands.
  if (dict && SaveIgnored(*dict)) dirtyType = SaveCond::NotSave;
  ObjectManager::CreateText(args);
  state = ActionState::Complete;
  if (StampedBatchSystem()) ReportEnd();
}

}  // namespace avg
