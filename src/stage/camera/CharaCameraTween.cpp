/*
 * Moves, scales and tints one stage figure over time. Do looks the figure up, turns the bank's
 * runs into start and end values in the figure's own coordinates, keeps the ends in m_endPos,
 * m_endZoom and m_colour, and writes them to the figure's record before the first step. After that
 * Refresh puts the runs' current values on the figure, while ApplyEnd puts the stored ends there.
 * isCutin, set during the lookup, decides later whether a tint applies and which record is
 * written.
 */
#include "src/stage/camera/CharaCameraTween.h"

#include <algorithm>
#include <cmath>

#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/story/ScriptGrid.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

// Both zooms are cut to whole percent, not rounded: 1.204 and 1.209 both give 120 and count as the
// same, while 1.209 and 1.211 give 120 and 121 and do not.
bool SameZoom(float a, float b) { return static_cast<int>(a * 100) == static_cast<int>(b * 100); }
// The colour runs work on a 0 to 255 scale; a channel of 0.5 gives 127.5, which becomes 128 in the
// default rounding mode.
float Byte(float channel) { return std::nearbyint(channel * 255.0f); }

}  // namespace

// A character wins when both pools know the name. The lookup also sets isCutin, so Do has to call
// it before it reads that flag.
engine::GameObject* CharaCameraTween::GetTarget() {
  if (auto* roles = GameRegistry::Get<RolePoolSystem>(); roles && roles->isHasRoleObj(_charaGroup))
    return roles->GetRoleObj(_charaGroup);
  if (auto* cutins = GameRegistry::Get<CutInPoolSystem>(); cutins && cutins->isHasCutInObj(_charaGroup)) {
    isCutin = true;
    return cutins->GetCutInObj(_charaGroup);
  }
  return nullptr;
}

void CharaCameraTween::Do() {
  engine::GameObject* figure = GetTarget();
  target = engine::Ref<engine::GameObject>(figure);
  state = ActionState::Complete;
  RoleManager* roles = GameRegistry::Get<RoleManager>();
  RoleEmoArgsPtr record = (!figure || isCutin || !roles) ? nullptr : roles->GetRoleArgs(_charaGroup);
  if (!figure || (!isCutin && !record)) {
    Log::Warning("CharaCameraTween: \"{0}\" is neither a character nor a cut-in on stage; the move only runs its time",
                 _charaGroup);
    // With target cleared, Refresh and ApplyEnd return early, so a character found without a
    // record is left alone too, while the batch still gets its report.
    target = {};
    if (Skipping()) EndNow();
    else StartStepping();
    return;
  }
  const engine::Vec3 scale = figure->LocalScale();
  originScale = {scale.x, scale.y};
  const engine::Vec3 here = figure->LocalPosition();
  engine::Vec2 offset{0, 0};
  if (record) {
    offset = {record->OffsetX, record->OffsetY};
    // A character is measured from its recorded base plus offset, not from where it stands now; a
    // cut-in has no role record, so its present place serves as the base.
    originPosition = {record->PosX + record->OffsetX, record->PosY + record->OffsetY, 0};
  } else {
    originPosition = here;
  }
  const CameraFlag& flag = camArgs._cameraFlag;

  // Zoom first: the lift limit depends on the final vertical zoom.
  auto zoom = [](AdvCameraMoveArgs& run, bool flagged, float origin) {
    if (!flagged) {
      // An axis without its bit is parked at the present scale, because Refresh writes both axes
      // in one call.
      run.Init(origin);
      return origin;
    }
    const float end = run.GetEnd();
    if (SameZoom(origin, end)) {
      // A length of 0 keeps a zoom too small to count from holding up the end of the move.
      run.TimeArgs.FrameEnd = 0;
    } else {
      run.TimeArgs.Start = origin;
      run.Now = origin;
    }
    return end;
  };
  const bool anyZoom = flag.IsZoomX() || flag.IsZoomY();
  m_endZoom = originScale;
  if (anyZoom) {
    m_endZoom.x = zoom(camArgs.ZoomX, flag.IsZoomX(), originScale.x);
    m_endZoom.y = zoom(camArgs.ZoomY, flag.IsZoomY(), originScale.y);
  }

  // Positions: the point runs when either point bit is set, else the
  // position runs; the axis without its bit rests where the figure is.
  const bool usePoint = flag.IsPointX() || flag.IsPointY();
  // The point and position pairs are not mixed: with just the point's y bit set, a position x bit
  // is ignored.
  const bool useX = usePoint ? flag.IsPointX() : flag.IsPosX();
  const bool useY = usePoint ? flag.IsPointY() : flag.IsPosY();
  m_moves = useX || useY;
  AdvCameraMoveArgs& runX = usePoint ? camArgs.PointX : camArgs.PosX;
  AdvCameraMoveArgs& runY = usePoint ? camArgs.PointY : camArgs.PosY;
  const float halfHeight = static_cast<float>(GameSystemDefine::SCREEN_HEIGHT()) / 2.0f;
  // The highest y a character may end at grows with its final zoom. With a half height of 540, an
  // extra height of 100 and no offset, zoom 1 allows 640 - 540 = 100 and zoom 1.5 allows 960 - 540
  // = 420.
  const float limit = m_endZoom.y * (halfHeight + static_cast<float>(RoleManager::RoleExtraHeight)) - halfHeight - offset.y;
  float camX = 0, camY = 0;
  m_endPos = {here.x, here.y};
  if (useX) {
    const float shift = ScriptGrid::StageX(runX.GetEnd());
    // For base 200, offset 10 and shift 50, a point run ends at 210 + 50 = 260 and records a
    // camera shift of 50; a position run leaves the base out, ends at 60 and records 60 - 210 =
    // -150.
    const float end = (usePoint ? originPosition.x : offset.x) + shift;
    // The script's end value must be read before this call, which rewrites the run in stage units
    // from the figure's present place.
    runX.SetTime(runX.TimeArgs.ACCType, here.x, end, runX.TimeArgs.FrameEnd);
    m_endPos.x = end;
    camX = end - originPosition.x;
  } else {
    runX.Init(here.x);
  }
  if (useY) {
    float end = ScriptGrid::StageY(runY.GetEnd());
    // A cut-in has no height limit; its offset is zero, so its end is the converted value alone.
    if (!isCutin) end = std::min(offset.y + end, limit);
    runY.SetTime(runY.TimeArgs.ACCType, here.y, end, runY.TimeArgs.FrameEnd);
    m_endPos.y = end;
    camY = end - originPosition.y;
  } else {
    runY.Init(here.y);
  }

  const bool tint = flag.IsColor() && !isCutin;
  if (tint) {
    RoleAnim* anim = RoleAnim::Of(figure);
    const engine::Color now = anim ? anim->GetRoleColor() : engine::Color::White();
    float r = camArgs.ColorR.GetEnd(), g = camArgs.ColorG.GetEnd(), b = camArgs.ColorB.GetEnd();
    m_colour = {r / 255.0f, g / 255.0f, b / 255.0f, 1};
    if (r == 255 && g == 255 && b == 255) {
      // Plain white means the character's own tint.
      const engine::Color own = GameCommonFunc::GetCharaColorByFlag();
      m_colour = {own.r, own.g, own.b, 1};
      r = Byte(own.r);
      g = Byte(own.g);
      b = Byte(own.b);
    }
    // Red's length and curve drive all three channels, so the tint changes as one colour.
    const float sec = camArgs.ColorR.TimeArgs.FrameEnd;
    const int curve = camArgs.ColorR.TimeArgs.ACCType;
    camArgs.ColorR.SetTime(curve, Byte(now.r), r, sec);
    camArgs.ColorG.SetTime(curve, Byte(now.g), g, sec);
    camArgs.ColorB.SetTime(curve, Byte(now.b), b, sec);
  }

  if (isCutin) {
    if (auto* cutins = GameRegistry::Get<CutInManager>())
      if (CutInArgs* args = cutins->GetCutInArgs(_charaGroup)) {
        // The record moves by the same distance as the figure: from 100 to 130 on stage, a
        // recorded 40 becomes 70.
        CutInArgs moved = *args;
        moved.PosX += m_endPos.x - here.x;
        moved.PosY += m_endPos.y - here.y;
        cutins->AddCutInArgs(_charaGroup, moved);
      }
  } else {
    // The changes go into a copy, so whoever still holds the old record keeps its values.
    auto updated = std::make_shared<RoleEmoArgs>(*record);
    updated->CamPosX = camX;
    updated->CamPosY = camY;
    updated->Size = m_endZoom.x;
    if (tint) updated->CharaColor = m_colour;
    roles->AddRoleArgs(updated);
  }
  if (Skipping()) EndNow();
  else StartStepping();
}

void CharaCameraTween::Refresh() {
  engine::GameObject* figure = target.Get();
  if (!figure) return;
  const CameraFlag& flag = camArgs._cameraFlag;
  if (m_moves) {
    const bool usePoint = flag.IsPointX() || flag.IsPointY();
    const float x = usePoint ? camArgs.GetPointX() : camArgs.GetPosX();
    const float y = usePoint ? camArgs.GetPointY() : camArgs.GetPosY();
    // The depth is read back from the figure, so a move does not change it.
    figure->SetLocalPosition({x, y, figure->LocalPosition().z});
  }
  if (flag.IsZoomX() || flag.IsZoomY()) figure->SetLocalScale({camArgs.GetZoomX(), camArgs.GetZoomY(), 0});
  if (flag.IsColor() && !isCutin)
    if (RoleAnim* anim = RoleAnim::Of(figure))
      anim->ChangeRoleColor({camArgs.GetColorR() / 255.0f, camArgs.GetColorG() / 255.0f, camArgs.GetColorB() / 255.0f, 1});
}

void CharaCameraTween::ApplyEnd() {
  // The runs are finished before the target is checked, so they end even when the figure is gone.
  camArgs.Finish();
  engine::GameObject* figure = target.Get();
  if (!figure) return;
  const CameraFlag& flag = camArgs._cameraFlag;
  if (m_moves) figure->SetLocalPosition({m_endPos.x, m_endPos.y, figure->LocalPosition().z});
  if (flag.IsZoomX() || flag.IsZoomY()) figure->SetLocalScale({m_endZoom.x, m_endZoom.y, 0});
  if (flag.IsColor() && !isCutin)
    if (RoleAnim* anim = RoleAnim::Of(figure)) anim->ChangeRoleColor(m_colour);
}

void CharaCameraTween::CameraEnd() {
  // Without this check a second call would refresh the canvas layer again, although the base
  // reports just once.
  if (HasEnded()) return;
  CameraTween::CameraEnd();
  if (camArgs._cameraFlag.IsColor())
    if (auto* canvas = GameRegistry::Get<BackCanvasComponent>())
      canvas->UpdateChildLayer(static_cast<int>(ENUM_BACKCANVAS_CHILD::LAYER));
}

}  // namespace avg
