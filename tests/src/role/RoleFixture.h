/*
 * Packs a small content set once and gives each test a running stage to play story calls on. The
 * string builders make the art and table rows, RoleContent gathers them as files to write, and
 * PackedRoles packs them on first use. That result is shared, so SetUp copies it to the test's own
 * folder before the runtime starts, and it fetches the managers only after the scene is loaded.
 * Tests then queue calls through Play and read the outcome from the pool's objects and from the
 * stage record's text.
 */
#pragma once
// The main scene over a tiny packed sample of its own: the shipped scene with
// the stage objects (tests/src/stage/StageScene.h), two characters ("aya" and
// "bo") with generated bodies and face sheets, an emotion whose role row is
// missing and one whose bundles do not exist. The start-up preload runs so
// the tables are there; story functions run through the scene's Lua host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/ui/ObjectPoolComponent.h"
#include "tests/src/stage/StageScene.h"
#include "tests/support/PackedContent.h"
#include "tests/support/StoryScriptFixture.h"

namespace roletest {

using Texts = std::vector<std::string>;

// A body: a plain column; a face sheet: three eye frames (64x24) in the top
// row and three mouth frames (40x20) below, in the face's own colour.
inline std::string BodyArt(const char* color) {
  return std::string(R"({"width": 200, "height": 400, "background": "#00000000", "layers": [
    {"shape": "rect", "rect": [20, 0, 160, 400], "radius": 30, "color": ")") + color + R"("}]})";
}
inline std::string FaceArt(const char* color) {
  std::string layers;
  // Frames are spaced by their width plus a margin of 2, the MarginX of the state rows: eyes at x
  // 0, 66 and 132, mouths at 0, 42 and 84. The last eye ends at 196, inside the 256 wide sheet.
  // Sheet and row have to be changed together.
  for (int i = 0; i < 3; ++i) {
    const std::string x = std::to_string(i * 66);
    const std::string mx = std::to_string(i * 42);
    layers += std::string(i ? ", " : "") + R"({"shape": "rect", "rect": [)" + x + R"(, 0, 64, 24], "color": ")" + color +
              R"("}, {"shape": "rect", "rect": [)" + mx + R"(, 32, 40, 20], "color": ")" + color + R"("})";
  }
  return R"({"width": 256, "height": 64, "background": "#00000000", "layers": [)" + layers + "]}";
}

// The frame sizes and starts repeat those drawn by FaceArt, and kEye and kMouth in the stage tests
// spell out the same numbers. facePre is only the start of a picture name: aya_face_ plus the
// emotion row's smile gives aya_face_smile. StatePosY -40 ends up as the record's OffsetY.
inline std::string StateRow(int id, int roleId, const char* group, const char* body, const char* facePre,
                            const char* bodyBundle, const char* faceBundle) {
  return std::string("{\"ID\": ") + std::to_string(id) + ", \"RoleID\": " + std::to_string(roleId) +
         R"(, "RoleStateName": "normal", "EyeArgs.StartX": 0, "EyeArgs.StartY": 0, "EyeArgs.Width": 64,)"
         R"( "EyeArgs.Height": 24, "EyeArgs.PosX": -20, "EyeArgs.PosY": 110, "MouthArgs.StartX": 0,)"
         R"( "MouthArgs.StartY": 32, "MouthArgs.Width": 40, "MouthArgs.Height": 20, "MouthArgs.PosX": -12,)"
         R"( "MouthArgs.PosY": 60, "BodyName": ")" + body + R"(", "FaceNamePre": ")" + facePre +
         R"(", "Edge": 2, "StatePosX": 0, "StatePosY": -40, "BodyPackageName": ")" + bodyBundle +
         R"(", "FacePackageName": ")" + faceBundle + R"(", "RoleGroupName": ")" + group + R"(", "MarginX": 2})";
}

inline testsupport::ContentToPack RoleContent() {
  // The sample's tables keep the start-up quiet; the role tables are replaced below.
  testsupport::ContentToPack what = testsupport::MainSceneContent({"tables"});
  what.written.push_back({"loose/Scenes/Main.scene.json",
                          stagetest::StageSceneText(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json")});
  // There is no row with ID 3, the RoleID that the ghost state below points at. Ghost's body, face
  // and bundle names are real ones, so the missing role row is all that stands in its way.
  what.written.push_back({"tables/roledata.json", R"([
    {"ID": 1, "RoleName": "aya", "VoiceArgs": "", "RoleShowName": "Aya"},
    {"ID": 2, "RoleName": "bo", "VoiceArgs": "", "RoleShowName": "Bo"},
    {"ID": 4, "RoleName": "lost", "VoiceArgs": "", "RoleShowName": "Lost"}])"});
  // Lost has a row in each role table, but its two bundles are not among the written files, so its
  // entrance gets as far as loading and fails there.
  what.written.push_back(
      {"tables/rolestatedata.json",
       "[" + StateRow(101, 1, "aya", "aya_body", "aya_face_", "role/aya/body", "role/aya/face") + ",\n" +
           StateRow(201, 2, "bo", "bo_body", "bo_face_", "role/bo/body", "role/bo/face") + ",\n" +
           StateRow(301, 3, "ghost", "aya_body", "aya_face_", "role/aya/body", "role/aya/face") + ",\n" +
           StateRow(401, 4, "lost", "lost_body", "lost_face_", "role/lost/body", "role/lost/face") + "]"});
  // Both aya emotions share state 101, so they differ in the face picture alone. SetUp asserts
  // five emotions and has to follow a change of this table.
  what.written.push_back({"tables/roleemotiondata.json", R"([
    {"Id": 1, "EmotionName": "aya_normal", "StateID": 101, "EmotionFileName": "normal"},
    {"Id": 2, "EmotionName": "aya_smile", "StateID": 101, "EmotionFileName": "smile"},
    {"Id": 3, "EmotionName": "bo_normal", "StateID": 201, "EmotionFileName": "normal"},
    {"Id": 4, "EmotionName": "ghost_normal", "StateID": 301, "EmotionFileName": "normal"},
    {"Id": 5, "EmotionName": "lost_normal", "StateID": 401, "EmotionFileName": "normal"}])"});
  for (const char* who : {"aya", "bo"}) {
    const std::string w = who;
    what.written.push_back({"bundles/role/" + w + "/body/bundle.json", "{\"main\": \"" + w + "_body\"}"});
    what.written.push_back({"bundles/role/" + w + "/body/" + w + "_body.art.json", BodyArt(w == "aya" ? "#C04040FF" : "#4040C0FF")});
    what.written.push_back({"bundles/role/" + w + "/face/bundle.json", "{\"main\": \"" + w + "_face_normal\"}"});
    what.written.push_back({"bundles/role/" + w + "/face/" + w + "_face_normal.art.json", FaceArt("#202020FF")});
  }
  // The smile lies in the same bundle as the normal face, so an expression change takes another
  // picture from a bundle already in use.
  what.written.push_back({"bundles/role/aya/face/aya_face_smile.art.json", FaceArt("#E0A000FF")});
  // One cut-in, so removing everyone has one to remove.
  what.written.push_back({"tables/cutindata.json", R"([
    {"id": 1, "ScriptName": "c_ring", "Path": "role/cutin/ring", "CutInName": "c_ring_a", "ABName": "role/cutin/ring",
     "CutInGroupName": "c_ring"}])"});
  what.written.push_back({"bundles/role/cutin/ring/bundle.json", "{\"main\": \"c_ring_a\"}"});
  what.written.push_back({"bundles/role/cutin/ring/c_ring_a.art.json", BodyArt("#30C050FF")});
  return what;
}

inline const testsupport::PackedContent& PackedRoles() {
  static const testsupport::PackedContent packed("role-packed", RoleContent());
  return packed;
}

class RoleSceneTest : public testsupport::StageScriptTest {
 protected:
  // Both pointers are borrowed from the running game, not owned, and stay null until SetUp gets
  // that far.
  avg::RoleManager* roles = nullptr;
  avg::RolePoolSystem* pool = nullptr;

  void SetUp() override {
    namespace fs = std::filesystem;
    ASSERT_TRUE(PackedRoles().ok) << "the role sample did not pack";
    MakeFolders("role");
    // A failed ASSERT inside a helper ends only that helper, so SetUp has to look for it and stop
    // itself.
    if (HasFatalFailure()) return;
    std::error_code ec;
    fs::copy(PackedRoles().packed, packed, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << "copy of the packed sample: " << ec.message();
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    StartRuntime(packed, options);
    LoadMainScene();
    CaptureLog();
    if (HasFatalFailure()) return;
    roles = avg::GameEntry::RoleManager();
    pool = avg::GameEntry::GameSystem()->RolePoolSystem();
    ASSERT_NE(roles, nullptr);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(roles->Emotions().size(), 5u) << "the emotion table did not load";
    FindTheStage();
  }

  // A story function that ends its batch and itself, played to its end.
  [[nodiscard]] bool Play(const std::string& body, int maxFrames = 600) {
    // Batch closes the group of queued actions and EndFunction ends the story function, so body
    // brings neither. The result tells whether the list ended within maxFrames.
    Call(body + "\nHelper.Batch()\nHelper.EndFunction()");
    return PlayToTheEnd(maxFrames);
  }

  engine::GameObject* Obj(const std::string& name) const {
    return pool->isHasRoleObj(name) ? pool->GetRoleObj(name) : nullptr;
  }
  avg::RoleAnim* Anim(const std::string& name) const {
    engine::GameObject* o = Obj(name);
    return o ? o->GetComponent<avg::RoleAnim>() : nullptr;
  }
  // The record's fields ("=" parts) of a character's stage-state entry.
  static Texts Fields(const std::string& text) {
    Texts out(1);
    for (char c : text) {
      if (c == '=') out.emplace_back();
      else out.back() += c;
    }
    return out;
  }
  Texts Entry(const std::string& name) const { return Fields(record->GetRoleCommandInfo(name)); }
};

}  // namespace roletest
