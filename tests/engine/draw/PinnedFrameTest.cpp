// The Render phase records the frame and the painter composes it when it is
// read. A picture changed after the Render phase of a step (an end-of-frame
// hook, or a test after RunFrames) must not change what that step's frame
// shows; the next step draws the picture as it is then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/core/Runtime.h"
#include "tests/engine/draw/DrawFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class DrawPinnedFrameTest : public DrawTest {};

struct ChangeCase {
  const char* what;
  std::function<void(Texture&)> change;
  bool nextFrameGreen;  // the next frame shows the changed picture as green
};

TEST_F(DrawPinnedFrameTest, APictureChangedAfterTheRenderPhaseShowsAsDrawnUntilTheNextStep) {
  const std::vector<ChangeCase> cases = {
      {"filled", [](Texture& t) { t.Fill(kGreen); }, true},
      {"pixels rewritten",
       [](Texture& t) {
         auto& px = t.MutablePixels();
         for (std::size_t i = 0; i < px.size(); i += 4) {
           px[i] = 0;
           px[i + 1] = 255;
           px[i + 2] = 0;
           px[i + 3] = 255;
         }
       },
       true},
      {"released", [](Texture& t) { t.Release(); }, false},
  };
  for (const bool inHook : {true, false}) {
    for (const ChangeCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inHook ? ", in an end-of-frame hook" : ", after RunFrames"));
      GameObject* canvas = Overlay();
      auto tex = Halves(kRed, kBlue);
      Image* img = Img(canvas, "picture", 0, 0, 64, 64, kWhite);
      img->SetSprite(Sprite::Whole(tex));
      rt->RunFrames(1);
      Expect(-16, 0, kRed, "before any change");
      bool armed = inHook;
      const int hook = rt->AddFrameHook(FramePhase::EndOfFrame, [&] {
        if (armed) c.change(*tex);
        armed = false;
      }, 5000);
      // Something moves so the frame differs from the last one read.
      img->SetColor({1, 1, 1, 0.999f});
      rt->RunFrames(1);
      if (!inHook) c.change(*tex);
      Expect(-16, 0, kRed, "the step's frame, left");
      Expect(16, 0, kBlue, "the step's frame, right");
      rt->RunFrames(1);
      if (c.nextFrameGreen) {
        Expect(-16, 0, kGreen, "the next step draws the picture as it is");
      } else {
        Expect(-16, 0, kBlack, "the next step draws the empty picture as nothing");
      }
      rt->RemoveFrameHook(hook);
      GameObject::Destroy(canvas);
      rt->RunFrames(1);
    }
  }
}

}  // namespace
