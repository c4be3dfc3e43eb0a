// Backgrounds in the running main scene: the script's call queues the
// picture and its fade-in, the shown picture is recorded under its seed and
// listed with seed 0, a replaced background stays opaque until the new one
// covers it, pooled objects and shared bundles go back on their last user.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Painter.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

TEST_F(StageSceneTest, BGSetQueuesThePictureAndItsFadeInAndTheListFormHoldsItWithSeedZero) {
  Call("Helper.BGSet('bg_night', 0.5, 'posx:960')");
  // The picture is queued with alpha 0 and the tween then raises it to 1. Both carry seed 1, which
  // is how the tween finds its picture. The script's posx of 960 has become -1280, one full
  // picture width to the other side.
  EXPECT_EQ(Pending(), (Texts{"BGCreateAction(bg_marsh_jetty+image/bg/marsh+0+-1280+0+1280+720+1+0+1+1+2+1+1280+720+Bg)",
                              "TweenAction(Name: FuncName:4 Alpha:1 Time:0.5 DelayTime:0 IsAdjustLayer:True Seed:1 "
                              "ImageType:1)"}));
  // Throws the queued pair away but does not give seed 1 back, so the picture played next gets
  // seed 2.
  batches->ResetBatch();

  ASSERT_TRUE(Play("Helper.BGSet('bg_night', 0.5, 'posx:960')\nHelper.Batch()"));
  EXPECT_EQ(BGAlpha(2), 1.0f) << "seed 2 (the call above queued seed 1)";
  // Near the end of the text, 2+0 is the image id followed by the seed. The record below reads 2+2
  // because image id and seed happen to be equal here; only the second of them is set to 0 in the
  // list form.
  EXPECT_EQ(ListOf("bg"), (Texts{"bg|bg_marsh_jetty+image/bg/marsh+1+-1280+0+1280+720+1+0+1+1+2+0+1280+720+Bg"}));
  EXPECT_EQ(BGRecord(2), "bg_marsh_jetty+image/bg/marsh+1+-1280+0+1280+720+1+0+1+1+2+2+1280+720+Bg");
  EXPECT_TRUE(ListOf("AdjustLayer").empty()) << "the backgrounds count as on top until the first reset";
  engine::GameObject* pic = Backgrounds()->GetImgTransfByName(2);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->LocalPosition().x, -1280);
  EXPECT_EQ(pic->SizeDelta().x, 1280);
  EXPECT_EQ(Backgrounds()->CurBGSeed, 2);
  EXPECT_FALSE(BG(2)->RaycastTarget());
}

TEST_F(StageSceneTest, ScriptArgumentsOfABackgroundMoveScaleMirrorAndDelayIt) {
  struct Case {
    const char* args;
    float posx, posy, size, rotatex;
    const char* tweenTail;
  };
  // A later argument overrides an earlier one only if it can be read: posx:AX leaves the 960 in
  // force, while the name POS_X puts the position back to 0. Size is in percent, so 150 gives 1.5,
  // and a negative sizex mirrors through RotateX. A fractional posx is not taken. For
  // isadjustlayer an unreadable word means False, although leaving the argument out means True.
  const Case cases[] = {
      {"", 0, 0, 1, 1, "DelayTime:0 IsAdjustLayer:True"},
      {"posx:960 posx:AX", -1280, 0, 1, 1, "DelayTime:0 IsAdjustLayer:True"},
      {"posx:960 posx:POS_X", 0, 0, 1, 1, "DelayTime:0 IsAdjustLayer:True"},
      {"posy:-544", 0, -720, 1, 1, "DelayTime:0 IsAdjustLayer:True"},
      {"size:150 sizex:-100", 0, 0, 1.5f, -1, "DelayTime:0 IsAdjustLayer:True"},
      {"size:150 size:DEF_SIZE posx:1.5", 0, 0, 1, 1, "DelayTime:0 IsAdjustLayer:True"},
      {"delaytime:0.25  isadjustlayer:false", 0, 0, 1, 1, "DelayTime:0.25 IsAdjustLayer:False"},
      {"isadjustlayer:maybe delaytime:soon a:b:c", 0, 0, 1, 1, "DelayTime:0 IsAdjustLayer:False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Call(std::string("Helper.BGSet('bg_day', 1, '") + c.args + "')");
    ASSERT_EQ(batches->PendingActions().size(), 2u);
    // The pointer looks into an action that the batch holds, so its arguments are read before
    // ResetBatch at the end of the loop.
    auto* create = dynamic_cast<const avg::BGCreateAction*>(batches->PendingActions()[0].get());
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->Args().PosX, c.posx);
    EXPECT_EQ(create->Args().PosY, c.posy);
    EXPECT_EQ(create->Args().Size, c.size);
    EXPECT_EQ(create->Args().RotateX, c.rotatex);
    EXPECT_NE(batches->PendingActions()[1]->args.find(c.tweenTail), std::string::npos)
        << batches->PendingActions()[1]->args;
    batches->ResetBatch();
  }
  const int seed = Backgrounds()->BGSeed;
  Call("Helper.BGSet('bg_nowhere', 1, '')");
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Backgrounds()->BGSeed, seed) << "an unknown name does not use up a seed";
}

TEST_F(StageSceneTest, AReplacedBackgroundStaysOpaqueUntilTheNewOneIsOpaqueThenGoesBackToThePool) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  ASSERT_EQ(BGAlpha(1), 1.0f);
  // Both pool figures are taken before the replacement, since the checks further down are about
  // the change and not about absolute numbers.
  const std::size_t parked = ParkedBGObjects();
  const std::size_t inUse = avg::GameEntry::GameSystem()->BGPoolSystem()->Count();

  // The removal is queued ahead of the new picture and has the same duration. Carried out at once
  // it would bare the stage, so it has to wait until the new picture covers the old.
  Call("Helper.BGDel(0.5, true, 0)\nHelper.BGSet('bg_village', 0.5, '')\nHelper.Batch()");
  module->StartAction();
  int frames = 0, bothShown = 0;
  bool seenHalf = false;
  while (!ListDone() && frames++ < 300) {
    rt->RunFrames(1);
    const float fresh = BGAlpha(2);
    // BGAlpha gives -1 for a seed without a picture, so this range means that the new background
    // exists but does not cover yet.
    if (fresh >= 0 && fresh < 1) {
      EXPECT_EQ(BGAlpha(1), 1.0f) << "frame " << frames << ": the old background must cover the stage";
      ++bothShown;
      if (fresh > 0.3f && fresh < 0.7f) seenHalf = true;
    }
    if (BGAlpha(1) < 0) {
      EXPECT_EQ(BGAlpha(2), 1.0f) << "frame " << frames << ": gone before it was covered";
    }
  }
  ASSERT_TRUE(ListDone());
  // Guards the checks inside the loop: if the new picture appeared fully opaque at once, they
  // would never run and would prove nothing.
  EXPECT_GT(bothShown, 5);
  EXPECT_TRUE(seenHalf);
  EXPECT_EQ(BGAlpha(1), -1) << "the old background went";
  EXPECT_EQ(BGAlpha(2), 1.0f);
  EXPECT_EQ(BGRecord(1), "");
  ASSERT_EQ(ListOf("bg").size(), 1u);
  EXPECT_NE(ListOf("bg")[0].find("bg_village+image/bg/village+1+"), std::string::npos) << ListOf("bg")[0];
  // One background came and one went, so the number in use is back where it was. The parked number
  // grows by one because the new picture did not come from the parked objects.
  EXPECT_EQ(avg::GameEntry::GameSystem()->BGPoolSystem()->Count(), inUse);
  EXPECT_EQ(ParkedBGObjects(), parked + 1) << "the old object is parked in the pool";
  // The old background was the only user of this bundle, so its removal has to bring the count to
  // 0 and release the loader as well.
  EXPECT_EQ(Backgrounds()->BundleUsers("image/bg/common"), 0);
  EXPECT_FALSE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, "image/bg/common"));

  // The next background takes the parked object again.
  ASSERT_TRUE(Play("Helper.BGDel(0, true, 0)\nHelper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  EXPECT_EQ(ParkedBGObjects(), parked + 1) << "one object out, the replaced one in";
  EXPECT_EQ(BGAlpha(3), 1.0f);
}

TEST_F(StageSceneTest, ABundleSharedByTwoBackgroundsIsReleasedOnlyWithItsLastUser) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.BGSet('bg_night_sky', 0, '')\nHelper.Batch()"));
  ASSERT_EQ(BGAlpha(1), 1.0f);
  ASSERT_EQ(BGAlpha(2), 1.0f);
  EXPECT_EQ(Backgrounds()->BundleUsers("image/bg/common"), 2);
  // Removes the first picture directly, without a script or a fade, so the user count can be
  // checked straight away.
  canvas->BGRemove(1);
  EXPECT_EQ(Backgrounds()->BundleUsers("image/bg/common"), 1);
  EXPECT_TRUE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, "image/bg/common"));
  // The second picture still draws from the shared bundle; releasing it with the first user would
  // take this texture away.
  EXPECT_NE(BG(2)->GetTexture(), nullptr);
  canvas->BGRemove(2);
  EXPECT_EQ(Backgrounds()->BundleUsers("image/bg/common"), 0);
  EXPECT_FALSE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, "image/bg/common"));
}

TEST_F(StageSceneTest, AMalformedBackgroundTextIsLoggedAndSkippedAndTheStoryGoesOn) {
  Call("");
  // Two kinds of damage: the first text has too few parts, the second has all sixteen but a letter
  // where alpha belongs.
  for (const char* text : {"garbage", "bg_day+image/bg/common+x+0+0+0+0+1+0+1+1+1+0+0+0+Bg"})
    module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(text));
  // Queued last, so it can only show if the list ran on past both bad texts. Its seed part is 0,
  // hence BGAlpha(0) below.
  module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(
      "bg_day+image/bg/common+1+0+0+1280+720+1+0+1+1+1+0+1280+720+Bg"));
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(log->Count("malformed background text skipped"), 2);
  EXPECT_EQ(BGAlpha(0), 1.0f) << "the well-formed one after them shows";
  EXPECT_EQ(ListOf("bg").size(), 1u);
}

TEST_F(StageSceneTest, ACrossFadeHalfWayShowsBothPicturesBlended) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  // An alpha that has changed is not yet on the screen; one more frame draws it before the pixel
  // is read.
  rt->RunFrames(1);
  engine::Painter& frame = display->Frame();
  const engine::Color day = frame.ReadPixel(640, 8);
  Call("Helper.BGDel(1, true, 0)\nHelper.BGSet('bg_night_sky', 1, '')\nHelper.Batch()");
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return BGAlpha(2) >= 0.5f; }, 200));
  rt->RunFrames(1);
  // Read after the extra frame, so that it is the alpha the frame was drawn with. The value from
  // the moment the wait ended would lag behind the pixel.
  const float mix = BGAlpha(2);
  const engine::Color blended = frame.ReadPixel(640, 8);
  const std::string shot = (std::filesystem::path(root) / "crossfade.png").string();
  EXPECT_TRUE(display->SaveScreenshot(shot));
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 200));
  rt->RunFrames(1);
  const engine::Color night = frame.ReadPixel(640, 8);
  // Sky blue over deep night blue: the half-way frame lies between the two.
  EXPECT_GT(day.b, 0.8f);
  EXPECT_LT(night.b, 0.3f);
  // The old picture stays opaque underneath, so the mix is a plain weighted sum. With a day blue
  // of 0.8, a night blue of 0.3 and an alpha of 0.5, the result would be 0.55. The tolerance
  // leaves room for rounding in the colour channels.
  EXPECT_NEAR(blended.b, day.b * (1 - mix) + night.b * mix, 0.06) << "alpha " << mix;
  EXPECT_NEAR(blended.g, day.g * (1 - mix) + night.g * mix, 0.06);
  EXPECT_GT(blended.b, night.b + 0.1f) << "never the empty stage";
}

}  // namespace
}  // namespace stagetest
