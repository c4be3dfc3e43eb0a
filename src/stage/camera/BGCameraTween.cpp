/*
 * Moves, zooms, mirrors and shakes a background picture by working out the whole move once, at its
 * start. Do turns the script's goals into a distance (m_dx, m_dy) and a size factor (m_fx, m_fy)
 * measured from where the picture stands, and writes the result into the stage record. Refresh
 * then places the picture from the stored origin and the running values, and ApplyEnd sets the
 * final place from the same distances and factors. Do has to run first, since the other two rely
 * on the target and origins it stores.
 */
#include "src/stage/camera/BGCameraTween.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/story/ScriptGrid.h"

namespace avg {

namespace {

BGCameraSystem* System() {
  CameraManager* cameras = GameRegistry::Get<CameraManager>();
  return cameras ? cameras->BGCameraSystem() : nullptr;
}

float TextureSize(float real) { return static_cast<float>(GetMaxQuadraticNum(real)); }

}  // namespace

// Besides finding the picture, this fills _bgShowArgs, which Do reads straight afterwards. The
// arguments are copied, so a later change of the current background does not disturb a move under
// way.
engine::GameObject* BGCameraTween::GetTarget() {
  BGCameraSystem* system = System();
  if (!system) return nullptr;
  if (camArgs.TargetType == static_cast<int>(ENUM_CAMERA_TARGET::BGCur)) _bgShowArgs = system->CurBGShowArgs;
  else if (camArgs.TargetType == static_cast<int>(ENUM_CAMERA_TARGET::BGPre)) _bgShowArgs = system->PreBGShowArgs;
  else return nullptr;
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  BGManager* bg = canvas ? canvas->BgMgr() : nullptr;
  return bg ? bg->GetImgTransfByName(_bgShowArgs.BGSeed) : nullptr;
}

void BGCameraTween::Do() {
  engine::GameObject* pic = GetTarget();
  target = engine::Ref<engine::GameObject>(pic);
  // Set before the move has run its time, and for both outcomes below.
  state = ActionState::Complete;
  if (!pic) {
    Log::Warning("BGCameraTween: no background picture to move (seed {0}); the move only runs its time",
                 _bgShowArgs.BGSeed);
    if (Skipping()) EndNow();
    else StartStepping();
    return;
  }
  const engine::Vec2 size = pic->SizeDelta();
  originScale = size;
  originPosition = pic->LocalPosition();
  _bgShowArgs.PosX = originPosition.x;
  _bgShowArgs.PosY = originPosition.y;
  m_dx = m_dy = 0;
  m_fx = m_fy = 1;
  float flipX = 1, flipY = 1;
  const CameraFlag& flag = camArgs._cameraFlag;

  // The distance runs from the present place to the goal: with a table position of 100, a script
  // offset of 40 stage pixels and the picture at 120, m_dx is 20. A point goal wins over a
  // position goal on the same axis, and its run gets the negated distance while m_dx keeps its
  // sign for ApplyEnd and the record.
  if (flag.IsPointX()) {
    m_dx = _bgShowArgs.RealPosX + ScriptGrid::StageX(camArgs.PointX.GetEnd()) - _bgShowArgs.PosX;
    camArgs.PointX.TimeArgs.End = -m_dx;
  } else if (flag.IsPosX()) {
    m_dx = _bgShowArgs.RealPosX + ScriptGrid::StageX(camArgs.PosX.GetEnd()) - _bgShowArgs.PosX;
    camArgs.PosX.TimeArgs.End = m_dx;
  }
  if (flag.IsPointY()) {
    m_dy = _bgShowArgs.RealPosY + ScriptGrid::StageY(camArgs.PointY.GetEnd()) - _bgShowArgs.PosY;
    camArgs.PointY.TimeArgs.End = -m_dy;
  } else if (flag.IsPosY()) {
    m_dy = _bgShowArgs.RealPosY + ScriptGrid::StageY(camArgs.PosY.GetEnd()) - _bgShowArgs.PosY;
    camArgs.PosY.TimeArgs.End = m_dy;
  }
  // A zoom of z makes the picture z times its texture size; -1 mirrors it.
  auto zoom = [](AdvCameraMoveArgs& run, float texture, float shown, float& factor, float& flip) {
    const float end = run.GetEnd();
    if (end == -1) {
      run.Set(1);
      flip = -1;
      return;
    }
    // A shown size of 0 would divide by zero below, and a picture already at its goal needs no
    // run; both rest at factor 1.
    if (shown <= 0 || end * texture == shown) {
      run.Set(1);
      return;
    }
    // Refresh multiplies the starting size, so the goal becomes relative to it: zoom 1.5 on a 1024
    // texture shown at 768 gives 1536 / 768 = 2.
    factor = end * texture / shown;
    run.TimeArgs.End = factor;
  };
  if (flag.IsZoomX()) zoom(camArgs.ZoomX, TextureSize(_bgShowArgs.RealSizeX), size.x, m_fx, flipX);
  if (flag.IsZoomY()) zoom(camArgs.ZoomY, TextureSize(_bgShowArgs.RealSizeY), size.y, m_fy, flipY);
  // A flip of -1 gives -180 degrees and 1 gives 0. Mirroring X is a half turn about the Y axis and
  // the reverse, hence the crossed order.
  pic->SetLocalEuler({(flipY - 1) * 90.0f, (flipX - 1) * 90.0f, 0});

  const std::string text = StageRecord::GetBG(_bgShowArgs.BGSeed);
  BGActionArgs record;
  // A record that is absent or cannot be parsed is left as it is; the picture still moves.
  if (!text.empty() && record.StrToParam(text)) {
    record.PosX += m_dx;
    record.PosY += m_dy;
    // A replay sizes the picture as its width and height times one rate:
    // a zoom that differs across the axes goes into the sizes themselves.
    record.Width = size.x;
    record.Height = size.y;
    record.Size = m_fx;
    if (m_fx != m_fy) {
      record.Width = size.x * m_fx;
      record.Height = size.y * m_fy;
      record.Size = 1;
    }
    record.RotateX = flipX;
    record.RotateY = flipY;
    StageRecord::AddBG(_bgShowArgs.BGSeed, record.ToString());
  }
  // Comes after the record is written, so a skipped move is stored like a played one.
  if (Skipping()) EndNow();
  else StartStepping();
}

void BGCameraTween::Refresh() {
  engine::GameObject* pic = target.Get();
  if (!pic) return;
  const CameraFlag& flag = camArgs._cameraFlag;
  const int moves = static_cast<int>(ENUM_CAMERA_FLAG::PosX) | static_cast<int>(ENUM_CAMERA_FLAG::PosY) |
                    static_cast<int>(ENUM_CAMERA_FLAG::PointX) | static_cast<int>(ENUM_CAMERA_FLAG::PointY);
  const int shakes = static_cast<int>(ENUM_CAMERA_FLAG::ShakeX) | static_cast<int>(ENUM_CAMERA_FLAG::ShakeY);
  const int zooms = static_cast<int>(ENUM_CAMERA_FLAG::ZoomX) | static_cast<int>(ENUM_CAMERA_FLAG::ZoomY);
  // Built from the starting position each time, not from the last frame's, so shake offsets do not
  // add up.
  if (flag.Is(moves) || flag.Is(shakes)) {
    engine::Vec3 p{_bgShowArgs.PosX, _bgShowArgs.PosY, 0};
    if (flag.Is(moves)) p = p + engine::Vec3{camArgs.GetTotalX(), camArgs.GetTotalY(), 0};
    if (flag.Is(shakes)) p = p + engine::Vec3{camArgs.GetShakeX(), camArgs.GetShakeY(), 0};
    pic->SetLocalPosition(p);
  }
  if (flag.Is(zooms)) pic->SetSizeDelta({originScale.x * camArgs.GetZoomX(), originScale.y * camArgs.GetZoomY()});
}

// Uses the totals from Do and no shake, so a skipped move and a played one end at the same place
// and size.
void BGCameraTween::ApplyEnd() {
  camArgs.Finish();
  engine::GameObject* pic = target.Get();
  if (!pic) return;
  pic->SetLocalPosition(originPosition + engine::Vec3{m_dx, m_dy, 0});
  pic->SetSizeDelta({m_fx * originScale.x, m_fy * originScale.y});
}

}  // namespace avg
