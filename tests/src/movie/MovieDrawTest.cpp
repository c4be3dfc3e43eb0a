// The movie drawn headless: while it plays its picture covers the whole
// frame, over the front canvas; once it has ended what lies below shows again.
#include <filesystem>

#include "engine/canvas/Image.h"
#include "tests/src/movie/GameMovieFixture.h"
#include "tests/support/HeadlessFrame.h"

namespace gamemovietest {
namespace {

TEST_F(GameMovieTest, ThePlayingMovieCoversTheWholeFrame) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  // A red panel over the whole front canvas stands for the forms.
  engine::GameObject* front = engine::GameObject::FindByPath("Game/AVGCanvas/FrontCanvas");
  ASSERT_NE(front, nullptr);
  engine::GameObject* panel = engine::GameObject::Create("RedPanel", front);
  panel->SetAnchorMin({0, 0});
  panel->SetAnchorMax({1, 1});
  panel->SetSizeDelta({0, 0});
  panel->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
  rt->RunFrames(1);
  engine::Painter& frame = display.Frame();
  auto expectNear = [](engine::Color got, engine::Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.08) << what;
    EXPECT_NEAR(got.g, want.g, 0.08) << what;
    EXPECT_NEAR(got.b, want.b, 0.08) << what;
  };
  expectNear(frame.ReadPixel(640, 360), {1, 0, 0, 1}, "the panel before the movie");

  movie->PlayMovie(kSampleMovie, nullptr, 0);
  rt->RunFrames(30);  // past the first shot's fade-in
  const std::shared_ptr<engine::Texture>& picture = Player()->Target();
  ASSERT_EQ(picture->Width(), 320);
  ASSERT_EQ(picture->Height(), 180);
  // Pixels from the top-left of the 1280 x 720 frame against the movie's
  // picture at the same place (4 frame pixels to a movie pixel).
  const int points[][2] = {{2, 2}, {1277, 2}, {2, 717}, {1277, 717}, {640, 360}, {320, 200}, {960, 540}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << "at " << p[0] << ", " << p[1]);
    const engine::Color want = picture->GetPixel(p[0] / 4, p[1] / 4);
    EXPECT_GT(want.r + want.g + want.b, 0.1f) << "the movie shows a picture, not black";
    expectNear(frame.ReadPixel(p[0], p[1]), want, "the movie");
  }
  const std::string path = (std::filesystem::current_path() / "gamemovie_frame.png").string();
  EXPECT_TRUE(display.SaveScreenshot(path));

  movie->StopMovie();
  rt->RunFrames(2);
  expectNear(frame.ReadPixel(640, 360), {1, 0, 0, 1}, "the panel again after the movie");
}

}  // namespace
}  // namespace gamemovietest
