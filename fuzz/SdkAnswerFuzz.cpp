// libFuzzer entry: an SDK answer text as the publisher SDK (or its desktop
// stand-in) delivers it to the game: through the live receiver, which hands
// login answers to the SDK manager, and through the older bridge's receiver.
// An answer that is not JSON, not an object, or carries odd fields must be
// logged and turned into a failed login, never a crash. The same text also
// goes to the stand-in's reader of answer names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/sdk/BrivoCallbackListerner.h"
#include "src/frame/sdk/SDKCallbackListener.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/frame/sdk/SDKManager.h"

namespace {

struct Receivers {
  avg::SDKCallbackListener* listener = nullptr;
  avg::BrivoCallbackListerner* older = nullptr;
  int processChanges = 0;
  int failedLogins = 0;
};

Receivers& Setup() {
  static Receivers* r = [] {
    auto* out = new Receivers();
    avgfuzz::SharedRuntime();
    // The login's role check reads the preferences: an empty store in a
    // folder of its own, never saved (nothing is set).
    std::string dir = (std::filesystem::temp_directory_path() / "avg-sdk-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    engine::PlayerPrefs::Open(dir + "/prefs.json");
    engine::GameObject* game = engine::GameObject::Create("Game");
    game->AddComponent<avg::SDKCenter>();
    out->listener = game->AddComponent<avg::SDKCallbackListener>();
    out->older = game->AddComponent<avg::BrivoCallbackListerner>();
    avg::SDKManager* manager = avg::GameFrameEntry::GetModule<avg::SDKManager>();
    if (!manager || !out->listener || !out->older) std::abort();
    manager->changeProcess = [out](avg::ENUM_PROCESSTYPE) { ++out->processChanges; };
    manager->loginFailed = [out](const std::string&, std::function<void()> retry) {
      ++out->failedLogins;
      retry();
    };
    return out;
  }();
  return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  Receivers& r = Setup();
  const std::string answer(avgfuzz::Text(data, size));
  r.listener->Z3DCallback(answer);
  r.older->OnBrivoSdkCallback(answer);
  // The stand-in's answer name (from the environment or --sdk-answer).
  if (auto kind = engine::SdkStandIn::ParseAnswer(answer)) (void)engine::SdkStandIn::AnswerName(*kind);
  // The manager's answers to the stand-in would pile up over a long run.
  engine::SdkStandIn::Instance().ClearCalls();
  return 0;
}
