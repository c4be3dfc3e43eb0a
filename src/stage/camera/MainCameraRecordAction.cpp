/*
 * Places the main camera node at a position and scale read from text, in a single step. The
 * constructor parses the four values and Do applies them, brings the saved command into line, then
 * reports its end and completes.
 */
#include "src/stage/camera/MainCameraRecordAction.h"

#include <cmath>

#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

MainCameraRecordAction::MainCameraRecordAction(std::string_view text) {
  const std::optional<ArgDict> sd = SetArgs(text, SaveCond::TillRemove);
  if (!sd) return;
  // A key that is absent or does not parse leaves its field at the value it already has.
  auto read = [&](const char* key, float& out) {
    auto it = sd->find(key);
    if (it == sd->end()) return;
    if (std::optional<float> v = AVGUtils::ParseFloat(it->second)) out = *v;
  };
  read("posx", _posx);
  read("posy", _posy);
  read("scalex", _scalex);
  read("scaley", _scaley);
}

void MainCameraRecordAction::Do() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  engine::GameObject* node = canvas ? canvas->MainCameraTransf() : nullptr;
  if (node) {
    node->SetLocalPosition({_posx, _posy, 0});
    node->SetLocalScale({_scalex, _scaley, 1});
  }
  constexpr float kNear = 0.00001f;
  // The tolerance absorbs float noise from the text: a position of 0.000005 counts as rest, a
  // scale of 1.001 does not.
  const bool atRest = std::fabs(_posx) < kNear && std::fabs(_posy) < kNear && std::fabs(_scalex - 1) < kNear &&
                      std::fabs(_scaley - 1) < kNear;
  // The record is brought up to date even when there is no node to move.
  if (auto* records = GameRegistry::Get<GameSaveDataCommandManager>()) {
    if (atRest) records->RemoveCommandInfo(ENUM_SAVE_COMMAND::MainCamera);
    else records->AddMainCameraCommandInfo({_posx, _posy, 0}, {_scalex, _scaley, 1});
  }
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
