/*
 * Holds one camera system per group and steps the running camera tweens through a list of draw
 * handlers. AddDrawEvent appends to the list, Update walks it by index, and RemoveDrawEvent marks
 * entries. m_dispatching is shared by the last two: while it is set, nothing may be erased, so the
 * indices stay valid until the sweep that ends the dispatch.
 */
#include "src/stage/camera/CameraManager.h"

#include <algorithm>
#include <exception>

#include "src/core/Log.h"
#include "src/stage/camera/CameraParamter.h"
#include "src/stage/camera/CameraSystem.h"

namespace avg {

namespace {
// Incremented before use, so the first handle is 1 and the default id 0 matches no early
// subscription.
CameraManager::DrawHandle g_nextHandle = 0;
}

CameraManager::CameraManager() {
  m_CameraDic[static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::Main)] = std::make_unique<::avg::MainCameraSystem>();
  m_CameraDic[static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::BG)] = std::make_unique<::avg::BGCameraSystem>();
  m_CameraDic[static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::CHARA_ONE)] = std::make_unique<::avg::CharaCameraSystem>();
  m_draw.reserve(16);
}

CameraManager::~CameraManager() = default;

CameraSystem* CameraManager::GetCameraSystem(int group) const {
  auto it = m_CameraDic.find(group);
  return it == m_CameraDic.end() ? nullptr : it->second.get();
}

::avg::MainCameraSystem* CameraManager::MainCameraSystem() const {
  return dynamic_cast<::avg::MainCameraSystem*>(GetCameraSystem(static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::Main)));
}
::avg::BGCameraSystem* CameraManager::BGCameraSystem() const {
  return dynamic_cast<::avg::BGCameraSystem*>(GetCameraSystem(static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::BG)));
}
::avg::CharaCameraSystem* CameraManager::CharaCameraSystem() const {
  return dynamic_cast<::avg::CharaCameraSystem*>(
      GetCameraSystem(static_cast<int>(ENUM_ADV_CAMERA_TASK_GROUP::CHARA_ONE)));
}

CameraManager::DrawHandle CameraManager::AddDrawEvent(std::function<void(float)> handler) {
  const DrawHandle id = ++g_nextHandle;
  m_draw.push_back(Handler{id, std::move(handler), false});
  return id;
}

void CameraManager::RemoveDrawEvent(DrawHandle handle) {
  for (Handler& h : m_draw)
    if (h.id == handle) h.removed = true;
  // During a dispatch an erase would shift entries under Update's index, so the mark alone has to
  // do until the sweep.
  if (!m_dispatching) std::erase_if(m_draw, [](const Handler& h) { return h.removed; });
}

std::size_t CameraManager::DrawEventCount() const {
  return static_cast<std::size_t>(std::count_if(m_draw.begin(), m_draw.end(), [](const Handler& h) { return !h.removed; }));
}

void CameraManager::Update(float delayTime, float) {
  // A handler that calls Update again gets nothing: a nested sweep could shrink the list below the
  // count the outer loop still runs to.
  if (m_draw.empty() || m_dispatching) return;
  m_dispatching = true;
  // Only the handlers subscribed when the dispatch began; the list may grow
  // while a handler runs, so each is moved out for its call.
  const std::size_t count = m_draw.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (m_draw[i].removed || !m_draw[i].fn) continue;
    std::function<void(float)> fn = std::move(m_draw[i].fn);
    try {
      fn(delayTime);
    } catch (const std::exception& e) {
      Log::Error("CameraManager: a draw handler failed: {0}", e.what());
    }
    // The entry is found again by index because a subscription made in the call may have
    // reallocated the list. A handler that threw is put back too and runs again next frame.
    if (!m_draw[i].removed) m_draw[i].fn = std::move(fn);
  }
  m_dispatching = false;
  std::erase_if(m_draw, [](const Handler& h) { return h.removed; });
}

void CameraManager::ClearCameraTweenList() {
  for (auto& [group, system] : m_CameraDic)
    if (system) system->ClearCameraParam();
}

void CameraManager::Clean() { m_CameraDic.clear(); }

}  // namespace avg
