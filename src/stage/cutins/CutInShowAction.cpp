#include "src/stage/cutins/CutInShowAction.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/cutins/CutInPoolSystem.h"

namespace avg {

namespace {

std::vector<std::string> SplitBlanks(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

CutInShowAction::CutInShowAction(std::string_view text) {
  args = std::string(text);
  std::string why;
  m_valid = _CutInArgs.StrToParam(text, &why);
  if (!m_valid) {
    Log::Plain::Error(engine::Format("CutInShowAction: malformed cut-in record skipped ({0}): \"{1}\"", why, text));
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  if (!_CutInArgs.CamArgs.empty()) camArgsArr = SplitBlanks(_CutInArgs.CamArgs);
  ActionLoadingState = LoadingState::NotLoading;
}

CutInShowAction::~CutInShowAction() {
  *m_alive = false;
  if (m_loader) m_loader->Release();
}

void CutInShowAction::PreLoad() {
  if (!m_valid || _CutInArgs.CutInPath.empty() || m_preloaded) return;
  m_preloaded = true;
  if (GamePreloadAsyncSystem* queue = GameRegistry::Get<GamePreloadAsyncSystem>()) {
    queue->AddPreLoadInfo(ENUM_RESTYPE::role, _CutInArgs.CutInPath);
  } else if (!BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::role, _CutInArgs.CutInPath)) {
    // No preload queue to go through: open the bundle here, so the wait
    // below has something to wait for.
    BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::role, _CutInArgs.CutInPath, nullptr);
  }
}

void CutInShowAction::Prepare() {
  if (m_loadStarted) return;
  if (!m_valid || _CutInArgs.CutInPath.empty() || _CutInArgs.CutInName.empty()) {
    if (m_valid)
      Log::Plain::Error(engine::Format("CutInShowAction: the record names no picture or bundle; nothing shown ({0})",
                                       args));
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  AssetBundleLoader* bundle = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::role, _CutInArgs.CutInPath);
  if (!bundle) {
    if (BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::role, _CutInArgs.CutInPath)) {
      Log::Plain::Error(engine::Format("CutInShowAction: the bundle \"{0}\" has no loader; nothing shown",
                                       _CutInArgs.CutInPath));
      ActionLoadingState = LoadingState::Complete;
      return;
    }
    // Not queued yet, or given back by the group that used it last while we
    // waited: queue it (again) rather than wait for a load that never comes.
    m_preloaded = false;
    PreLoad();
    return;
  }
  if (!bundle->IsCompleted()) return;
  m_loadStarted = true;
  ActionLoadingState = LoadingState::Loading;
  AssetFileLoader* loader = BundleResourceFunc::LoadChara(
      _CutInArgs.CutInPath, _CutInArgs.CutInName, [this, alive = m_alive](bool ok, const ResourceObject& result) {
        if (!*alive) return;
        if (ok) _CutInTex = result.Get<engine::Texture>();
        if (!_CutInTex)
          Log::Plain::Error(engine::Format("CutInShowAction: the picture \"{0}\" of bundle \"{1}\" did not load",
                                           _CutInArgs.CutInName, _CutInArgs.CutInPath));
        ActionLoadingState = LoadingState::Complete;
      });
  m_loader = loader;
}

void CutInShowAction::Do() {
  Log::Plain::Debug(engine::Format("CutInShowAction: Do ({0})", args));
  CutInManager* manager = GameRegistry::Get<CutInManager>();
  if (m_valid && _CutInTex) {
    CreateCutInImg(_CutInArgs, _CutInTex);
    _CutInArgs.ArgsType = ENUM_CUTINARGS_TYPE::ShowCutIn;
    if (manager) {
      manager->AddCutInArgs(_CutInArgs.GroupName, _CutInArgs);
      // The loader first: the group's old picture loader goes before its old
      // bundle's count, so that bundle can be given back at once.
      manager->AddCutInLoader(_CutInArgs.GroupName, m_loader);
      m_loader = nullptr;
      manager->AddCutInABRef(_CutInArgs.GroupName, _CutInArgs.CutInPath);
    }
  } else if (m_valid && !_CutInArgs.CutInPath.empty()) {
    // Nothing shows it: the picture's loader and, when no group on stage
    // uses the bundle, the bundle go back now.
    if (m_loader) {
      m_loader->Release();
      m_loader = nullptr;
    }
    if (!manager || manager->BundleUsers(_CutInArgs.CutInPath) == 0)
      BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::role, _CutInArgs.CutInPath);
  }
  if (m_loader) {
    m_loader->Release();
    m_loader = nullptr;
  }
  ActionLoadingState = LoadingState::NotLoading;
  ReportEnd();
  state = ActionState::Complete;
}

bool CutInShowAction::CreateCutInImg(CutInArgs& a, const std::shared_ptr<engine::Texture>& tex) {
  CutInPoolSystem* pool = GameRegistry::Get<CutInPoolSystem>();
  engine::GameObject* obj = pool ? pool->GetCutInObj(a.GroupName) : nullptr;
  if (!obj) {
    Log::Plain::Error(engine::Format("CutInShowAction: no object for cut-in group \"{0}\"; not placed", a.GroupName));
    return false;
  }
  obj->SetActive(true);

  engine::GameObject* role = obj->FindChild("Role");
  engine::RawImage* img = role ? role->GetComponent<engine::RawImage>() : nullptr;
  if (img) {
    img->SetTexture(tex);
    engine::Color c = img->GetColor();
    c.a = a.Alpha;
    img->SetColor(c);
  } else {
    Log::Plain::Error(
        engine::Format("CutInShowAction: the cut-in object \"{0}\" has no picture child \"Role\"", a.GroupName));
  }

  const CutInPlacement placement = CutInPlacement::Read(a.CamArgs);
  a.PosX += placement.OffsetX;
  a.PosY += placement.OffsetY;
  // The offsets are in the position now; the record must not carry them
  // again, or a replay would add them a second time.
  a.CamArgs = CutInPlacement::WithoutOffsets(a.CamArgs);

  if (role && tex) role->SetSizeDelta({static_cast<float>(tex->Width()), static_cast<float>(tex->Height())});

  // Parented first, then placed: the position and scale are local to the
  // layer node whatever the pool's or the camera's transform is now.
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  engine::GameObject* layer = canvas ? canvas->GetLayer(a.Layer) : nullptr;
  if (a.ArgsType == ENUM_CUTINARGS_TYPE::ShowCutIn) {
    if (!layer) {
      Log::Plain::Error(engine::Format("CutInShowAction: no layer node {0} for cut-in \"{1}\"; it stays where it is",
                                       a.Layer, a.GroupName));
    } else if (a.IndexInLayer != -1) {
      obj->SetParent(layer, false);
      obj->SetSiblingIndex(a.IndexInLayer);
    } else {
      obj->SetParent(layer, false);
      obj->SetAsLastSibling();
      a.IndexInLayer = obj->SiblingIndex();
    }
  } else {
    engine::GameObject* parent = obj->Parent();
    if (!parent || !layer) {
      Log::Plain::Error(engine::Format("CutInShowAction: no layer node {0} for cut-in \"{1}\"; it stays where it is",
                                       a.Layer, a.GroupName));
    } else if (parent == layer) {
      // Same layer: it keeps its place among its siblings, and the record
      // says which place that is.
      a.IndexInLayer = obj->SiblingIndex();
    } else {
      obj->SetParent(layer, false);
      obj->SetAsLastSibling();
      a.IndexInLayer = obj->SiblingIndex();
    }
  }
  obj->SetLocalEuler({0, 0, 0});
  obj->SetLocalPosition({a.PosX, a.PosY + LiftY, 0});
  obj->SetLocalScale({placement.Scale, placement.Scale, 1});
  return true;
}

}  // namespace avg
