// The sample's cut-in saved and loaded as a player would: a new game is
// tapped on until the stranger's hand is on stage, the line is saved into a
// slot, and a fresh game over the same data folder loads that slot from the
// title. The hand stands where it stood: same layer, place among its
// siblings, position, scale, opacity and record text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/state/IProcessTransfer.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestSupport.h"

namespace cutintest {
namespace {

namespace fs = std::filesystem;

// The sample's cut-in group (the stranger's hand).
constexpr const char* kGroup = "c_vosh";

// The game in this process over the packed sample and `dataDir`.
class SampleGame : public testsupport::InProcessGame {
 public:
  explicit SampleGame(const fs::path& dataDir) : testsupport::InProcessGame(AVG_PACKED_DIR, dataDir, AVG_RESOURCES_DIR) {}

  // The main scene without the start-up road, its preload run, the second
  // start-up phase done and the title shown.
  [[nodiscard]] bool StartAtTheTitle() {
    return StartAtTitle();
  }

  static bool InStory() {
    return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  // The group's record with the fade ended.
  static bool CutInShown() {
    const avg::CutInArgs* args = avg::GameEntry::CutInManager()->GetCutInArgs(kGroup);
    return InStory() && args && args->Alpha == 1;
  }
};

struct Placed {
  std::string parent;
  int index = -1;
  engine::Vec3 pos, scale;
  float alpha = -1;
  std::string entry;
};

Placed Where() {
  Placed p;
  avg::CutInPoolSystem* pool = avg::GameEntry::GameSystem()->CutInPoolSystem();
  engine::GameObject* obj = pool->isHasCutInObj(kGroup) ? pool->GetCutInObj(kGroup) : nullptr;
  if (!obj) return p;
  p.parent = obj->Parent() ? obj->Parent()->Name() : "";
  p.index = obj->SiblingIndex();
  p.pos = obj->LocalPosition();
  p.scale = obj->LocalScale();
  engine::GameObject* role = obj->FindChild("Role");
  engine::RawImage* img = role ? role->GetComponent<engine::RawImage>() : nullptr;
  p.alpha = img && img->GetTexture() ? img->Alpha() : -1;
  p.entry = avg::GameEntry::GameCommandDataMgr()->GetRoleCommandInfo(kGroup);
  return p;
}

// Played in `mode` until the hand is on stage, saved into slot 7 under
// `data`; where the hand stood then.
Placed PlayAndSave(const fs::path& data, avg::ENUM_SPEEDMODE mode) {
  Placed before;
  {
    SampleGame game(data);
    EXPECT_TRUE(game.StartAtTheTitle());
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    EXPECT_TRUE(game.Until(SampleGame::InStory, 900));
    avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(mode);
    // A tap every two seconds until the hand is on stage (each tap ends a
    // line's typing or goes on to the next line).
    bool shown = false;
    for (int taps = 0; taps < 40 && !shown; ++taps) {
      shown = game.Until(SampleGame::CutInShown, 60);
      if (!shown) engine::Input::InjectTap({640, 360});
    }
    EXPECT_TRUE(shown) << "the story never showed the cut-in";
    if (mode == avg::ENUM_SPEEDMODE::Normal) game.rt->RunFrames(60);  // its line is on screen and recorded
    before = Where();
    EXPECT_TRUE(avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7));
  }
  EXPECT_TRUE(fs::exists(data / "bytefiles" / "android" / "7.bytes"));
  return before;
}

TEST(CutInSaveLoad, ASavedCutInIsBackInPlaceInAFreshGameThatLoadsTheSlot) {
  const std::string root = testsupport::MakeTempDir("cutin-saveload");
  ASSERT_FALSE(root.empty());
  std::string normalEntry;
  for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::SpeedForce}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const fs::path data = fs::path(root) / ("data" + std::to_string(static_cast<int>(mode)));
    const Placed before = PlayAndSave(data, mode);
    ASSERT_FALSE(before.entry.empty());
    if (normalEntry.empty()) normalEntry = before.entry;
    EXPECT_EQ(before.entry, normalEntry) << "the same record in every speed mode";
    SampleGame game(data);
    ASSERT_TRUE(game.StartAtTheTitle());
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByLoad(7);
    ASSERT_TRUE(game.Until(SampleGame::CutInShown, 900)) << "the loaded game has no cut-in";
    game.rt->RunFrames(10);
    const Placed after = Where();
    EXPECT_EQ(after.parent, before.parent);
    EXPECT_EQ(after.index, before.index);
    EXPECT_FLOAT_EQ(after.pos.x, before.pos.x);
    EXPECT_FLOAT_EQ(after.pos.y, before.pos.y);
    EXPECT_FLOAT_EQ(after.scale.x, before.scale.x);
    EXPECT_FLOAT_EQ(after.alpha, 1);
    EXPECT_EQ(after.entry, before.entry);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace cutintest
