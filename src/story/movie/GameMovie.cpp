#include "src/story/movie/GameMovie.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataSystem.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

GameMaskSystem* MaskSystem() {
  return GameRegistry::Get<GameMaskSystem>();
}

void SetMaskState(ENUM_MASK_STATE state) {
  if (GameMaskSystem* mask = MaskSystem()) mask->SetState(state);
}

// The player's movie volume now; full volume before the settings exist.
float MovieVolume() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (!data) return 1.0f;
  return data->GetgameMenuSetting()->GetVolume(ENUM_VOICESETTING_ITEM::MovieVol);
}

}  // namespace

void GameMovie::LoadFields(const engine::TemplateFields& fields) {
  if (fields.Has("movieComponent")) m_movieComponent = fields.ComponentRef<engine::MoviePlayer>("movieComponent");
  if (fields.Has("movieRoot")) movieRoot = fields.Object("movieRoot");
}

void GameMovie::OnCloned(const engine::CloneMap& map) {
  m_movieComponent = map.Map(m_movieComponent.Get());
  movieRoot = map.Map(movieRoot.Get());
  movieCamera = map.Map(movieCamera.Get());
  m_movieImage = map.Map(m_movieImage.Get());
}

void GameMovie::Start() { SetUp(); }

void GameMovie::SetUp() {
  if (m_setUp) return;
  m_setUp = true;
  engine::MoviePlayer* player = m_movieComponent.Get();
  if (!movieRoot && player) movieRoot = player->Owner().Parent();
  engine::GameObject* root = movieRoot.Get();
  if (!root) {
    Log::Plain::Error("GameMovie: no movie root (set \"movieRoot\" or \"movieComponent\"); movies cannot be shown");
    return;
  }
  if (engine::GameObject* cameraObject = root->FindChild("Camera")) {
    if (engine::Camera* camera = cameraObject->GetComponent<engine::Camera>()) {
      camera->SetOrthographicSize(GameCommonFunc::ConvertAdaptableCameraSize(GameSystemDefine::MovieCameraSize));
      movieCamera = camera;
    }
  }
  if (!movieCamera) Log::Plain::Warning("GameMovie: the movie root has no child \"Camera\" with a camera");
  // The picture goes to the raw image beside the player, else to the first
  // one under the root.
  engine::RawImage* image = player ? player->Owner().GetComponent<engine::RawImage>() : nullptr;
  if (!image) image = root->GetComponentInChildren<engine::RawImage>(true);
  m_movieImage = image;
  if (image && player) image->SetTexture(player->Target());
  // The root's whole tree survives scene loads (the movie root is a child of
  // the kept application root in the main scene).
  root->Root()->DontDestroyOnLoad();
}

void GameMovie::UnlockMovie(std::uint32_t id) {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (!data) {
    Log::Plain::Error(engine::Format("GameMovie: no game data; movie {0} is not unlocked", id));
    return;
  }
  data->UnlockMovie(id);
}

void GameMovie::PlayMovie(const std::string& path, std::function<void()> handle, std::uint32_t unlockid) {
  if (unlockid != 0) UnlockMovie(unlockid);
  if (path.empty()) return;
  SetUp();
  // One movie at a time: the one playing ends here, its caller called back,
  // so no caller is left waiting for a movie that was replaced. Its handle
  // may itself start a movie; that one ends too, and this request wins.
  while (isPlay) {
    Log::Plain::Info(engine::Format("GameMovie: {0} is replaced by {1}", m_path, path));
    if (engine::MoviePlayer* player = m_movieComponent.Get()) player->Stop();
    EndMovie();
  }

  SetMaskState(ENUM_MASK_STATE::Movie);
  isPlay = true;
  m_path = path;
  if (engine::GameObject* root = movieRoot.Get()) root->SetActive(true);
  if (handle) m_PlayCompleteHandle = std::move(handle);

  engine::MoviePlayer* player = m_movieComponent.Get();
  if (!player) {
    Log::Plain::Error(engine::Format("GameMovie: no movie component; {0} is skipped", path));
    EndMovie();
    return;
  }
  std::optional<std::vector<std::uint8_t>> bytes =
      engine::File::ReadBytes(engine::File::Join(engine::Paths::PackedDataPath(), path));
  if (!bytes) {
    // Nothing would ever end this movie: end it now so the caller goes on.
    Log::Plain::Error(engine::Format("GameMovie: cannot read the movie {0}; it is skipped", path));
    EndMovie();
    return;
  }
  if (engine::RawImage* image = m_movieImage.Get()) image->SetTexture(player->Target());
  player->SetData(std::move(*bytes));
  player->SetSpeed(1);
  player->SetVolume(MovieVolume());
  player->Play();
}

void GameMovie::StopMovie() {
  engine::MoviePlayer* player = m_movieComponent.Get();
  if (player && player->Status() == engine::MovieStatus::Playing) player->Stop();
}

void GameMovie::Update() {
  if (!isPlay) return;
  engine::MoviePlayer* player = m_movieComponent.Get();
  if (!player) return;
  const engine::MovieStatus status = player->Status();
  if (status == engine::MovieStatus::Error) {
    // A player in error never reaches its end and ignores a stop, so the
    // movie ends here like a finished one.
    Log::Plain::Error(engine::Format("GameMovie: the movie {0} failed to play; it is ended", m_path));
  } else if (status != engine::MovieStatus::PlayEnd && status != engine::MovieStatus::Stop) {
    return;
  }
  EndMovie();
}

void GameMovie::EndMovie() {
  isPlay = false;
  m_path.clear();
  if (engine::GameObject* root = movieRoot.Get()) root->SetActive(false);
  SetMaskState(ENUM_MASK_STATE::None);
  std::function<void()> handle = std::exchange(m_PlayCompleteHandle, nullptr);
  if (handle) handle();
}

}  // namespace avg
