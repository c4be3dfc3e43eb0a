// libFuzzer entry: a story script ("AVG/Story/<name>.lua.bytes") as the
// story module runs it through the game's Lua host, with the game's bindings
// and the host's instruction budget on (a small one here, so a script caught
// in an endless loop is stopped within milliseconds). The script is run after
// the sample's Init.lua; then every story function it defines (a global
// function, or a function of a global table such as "branch") is called the
// way the story calls one, queueing its commands through Helper and its
// argument checks. A Lua error, a call of nil, bad Helper arguments or a loop
// past the budget are the script's own failures: each call must end either
// with its queue complete or with exactly one reported load failure (so the
// story is never left waiting), and nothing may crash, hang, leak or throw
// into the caller.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/lua/LuaState.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/LuaModule.h"
#include "src/frame/StoryWiring.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/runner/IStoryScriptHost.h"

namespace {

namespace fs = std::filesystem;

// The sample's story functions queue a scene in a few thousand instructions.
constexpr std::uint64_t kBudget = 200'000;
// More story functions than any script needs; the rest are not called.
constexpr std::size_t kMaxCalls = 32;
constexpr std::string_view kScript = "fuzz";

// The names of the story functions a script defined, in name order: the
// globals it added that are functions, and the functions of the tables it
// added. Made before the script runs, so it sees the globals as they were
// and keeps its own copies of what it uses (the script may replace them).
constexpr std::string_view kLister = R"(
  local next, type, sort, concat, G = next, type, table.sort, table.concat, _G
  local before = {}
  for k in next, G do before[k] = true end
  return function()
    local names = {}
    for k, v in next, G do
      if type(k) == "string" and not before[k] then
        if type(v) == "function" then
          names[#names + 1] = k
        elseif type(v) == "table" then
          for f, fn in next, v do
            if type(f) == "string" and type(fn) == "function" then names[#names + 1] = k .. "." .. f end
          end
        end
      end
    end
    sort(names)
    return concat(names, "\n")
  end
)";

struct Folders {
  std::string packed;
  std::string story;  // the script file each input is written to
};

const Folders& Setup() {
  static const Folders folders = [] {
    std::string root = (fs::temp_directory_path() / "avg-story-script-fuzz-XXXXXX").string();
    if (!mkdtemp(root.data())) std::abort();
    Folders f;
    f.packed = root + "/packed";
    fs::create_directories(f.packed + "/Lua/AVG/Story");
    fs::create_directories(root + "/persistent");
    // The sample's start script and configuration, as the game has them.
    std::error_code ec;
    fs::copy_file(AVG_SOURCE_DIR "/content/loose/Lua/Init.lua.bytes", f.packed + "/Lua/Init.lua.bytes", ec);
    if (ec) {
      std::fprintf(stderr, "story_script_fuzz: no Init.lua.bytes in " AVG_SOURCE_DIR "/content/loose/Lua\n");
      std::abort();
    }
    engine::Paths::SetPackedDataPath(f.packed);
    engine::Paths::SetPersistentDataPath(root + "/persistent");
    engine::Paths::SetResourcesPath(AVG_SOURCE_DIR "/src/frame/resources");
    avg::AppEngine::PreloadConfigs(true);
    avg::LuaModule::SetInstructionBudget(kBudget);
    f.story = f.packed + "/Lua/AVG/Story/" + std::string(kScript) + ".lua.bytes";
    return f;
  }();
  return folders;
}

void WriteScript(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    names.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return names;
}

// One story function called as the story calls it: its queue completes, or
// its failure is reported once.
void CallStoryFunction(avg::AVGModule& module, const std::string& name) {
  int completed = 0;
  int failed = 0;
  avg::AVGModule::LoadFailure why{};
  module.LoadActionCompleteHandle = [&](avg::AVGActionManager&) { ++completed; };
  module.LoadActionFailedHandle = [&](avg::AVGModule::LoadFailure f) {
    ++failed;
    why = f;
  };
  module.CallLuaFunc(name, false);
  if (failed > 1 || (failed == 1) == (completed > 0)) std::abort();
  if (failed == 1 && why == avg::AVGModule::LoadFailure::ScriptError && module.LastScriptFailure().message.empty())
    std::abort();  // a stop at a Lua error says what stopped it
  module.LoadActionCompleteHandle = nullptr;
  module.LoadActionFailedHandle = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const Folders& folders = Setup();
  WriteScript(folders.story, data, size);

  avg::BatchSystem batches;
  avg::AVGModule& module = *avg::GameFrameEntry::GetModule<avg::AVGModule>();
  avg::WireStoryEngine(module);
  module.SetBatchSystem(&batches);
  avg::LuaModule* lua = avg::LuaModule::Open();
  if (!lua) std::abort();
  try {
    lua->CallScript("Init");
  } catch (...) {
    std::abort();  // the sample's own start script always runs
  }
  std::optional<engine::LuaValue> lister;
  if (auto made = lua->LuaEnv().Run(kLister, "=lister"); made && made->size() == 1) lister = made->front();
  if (!lister || lister->GetKind() != engine::LuaValue::Kind::Function) std::abort();

  bool ran = false;
  try {
    ran = module.OnSwitchScript(kScript);
  } catch (const avg::StoryScriptError&) {
    // Stopped at a Lua error while it ran: logged, and none of it is called.
  }
  if (ran) {
    const std::optional<std::string> names = lister->AsFunction().Call<std::string>();
    if (names) {
      std::vector<std::string> functions = Split(*names);
      if (functions.size() > kMaxCalls) functions.resize(kMaxCalls);
      for (const std::string& name : functions) CallStoryFunction(module, name);
    }
  }

  lister.reset();  // a handle into the state, let go before it closes
  avg::LuaModule::Close();
  avg::GameFrameEntry::OnDispose();
  return 0;
}
