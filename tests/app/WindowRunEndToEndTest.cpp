// The program in a real window on an X display of its own (Xvfb), frames
// timed by the clock as a player sees them, not the fixed headless step.
// The input script's screenshots read the window's own picture back as it
// is shown, every second frame through the moves, and the test measures
// them: the opening's lightning flares and dies down; the archive's pan
// and zoom of the whole stage comes a little every shot, never back and
// never in a jump; the shelves swing within their range and come to rest
// while the lantern's sparks fall; the thunderclap swings the whole stage
// and leaves the archive mirrored and still; the far shore's memories are brown, then gray, then
// back in their own colours. Motion is judged by where things are in the
// shots, never by how long the frames took. The shots are kept in the
// test's working folder (window_<run>_<n>.png) for a look. Where no Xvfb is
// installed the test is skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"
#include "tests/src/stage/StageScene.h"

namespace {

using avgtest::ReadPng;

namespace fs = std::filesystem;
using avgtest::PlayerResult;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

// An X server without a screen of its own, on the first free display number
// (it names the number it took). Large enough that the 1280 x 720 window is
// shown at its own size.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& program) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    constexpr int kDisplayFd = 9;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program, "-displayfd", std::to_string(kDisplayFd), "-screen", "0",
                                     "1600x900x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    for (int waited = 0; waited < 30000;) {
      pollfd p{fds[0], POLLIN, 0};
      const int ready = poll(&p, 1, 500);
      waited += 500;
      if (ready <= 0) continue;
      char c = 0;
      const ssize_t n = read(fds[0], &c, 1);
      if (n <= 0) break;
      if (c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // empty: the server did not come up

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// ---- measuring the shots

// Mean brightness (0-255) of each column over rows [top, bottom), or of each
// row over columns [left, right).
std::vector<double> ColumnProfile(const engine::Texture& t, int top, int bottom) {
  std::vector<double> out(static_cast<std::size_t>(t.Width()), 0);
  const auto& px = t.Pixels();
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * t.Width() + x) * 4;
      out[x] += (px[i] * 3 + px[i + 1] * 6 + px[i + 2]) / 10.0;
    }
  for (double& v : out) v /= (bottom - top);
  return out;
}
std::vector<double> RowProfile(const engine::Texture& t, int left, int right) {
  std::vector<double> out(static_cast<std::size_t>(t.Height()), 0);
  const auto& px = t.Pixels();
  for (int y = 0; y < t.Height(); ++y) {
    for (int x = left; x < right; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * t.Width() + x) * 4;
      out[y] += (px[i] * 3 + px[i + 1] * 6 + px[i + 2]) / 10.0;
    }
    out[y] /= (right - left);
  }
  return out;
}

// Linear between the profile's points; NaN outside it.
double Sample(const std::vector<double>& p, double at) {
  if (at < 0 || at > static_cast<double>(p.size() - 1)) return std::nan("");
  const auto i = static_cast<std::size_t>(at);
  const double f = at - static_cast<double>(i);
  return i + 1 < p.size() ? p[i] * (1 - f) + p[i + 1] * f : p[i];
}

// The stretch and shift about the centre c that lay `seen` best over
// `reference` on [from, to): seen(x) ~ reference(c + (x - c - shift) / scale).
struct Fit {
  double scale = 1;
  double shift = 0;
  double error = 0;
};
Fit FitProfile(const std::vector<double>& seen, const std::vector<double>& reference, int from, int to,
               double minScale, double maxScale, double maxShift) {
  const double c = static_cast<double>(seen.size()) / 2;
  auto error = [&](double scale, double shift, int stride) {
    double sum = 0;
    int n = 0;
    for (int x = from; x < to; x += stride) {
      const double r = Sample(reference, c + (x - c - shift) / scale);
      if (std::isnan(r)) continue;
      sum += std::abs(seen[x] - r);
      ++n;
    }
    return n > (to - from) / (2 * stride) ? sum / n : 1e9;
  };
  Fit best{1, 0, 1e18};
  for (double s = minScale; s <= maxScale + 1e-9; s += 0.005)
    for (double d = -maxShift; d <= maxShift + 1e-9; d += 2) {
      const double e = error(s, d, 4);
      if (e < best.error) best = {s, d, e};
    }
  const Fit coarse = best;
  for (double s = coarse.scale - 0.006; s <= coarse.scale + 0.006; s += 0.0005)
    for (double d = coarse.shift - 2.5; d <= coarse.shift + 2.5; d += 0.25) {
      const double e = error(s, d, 1);
      if (e < best.error || best.error >= 1e17) best = {s, d, e};
    }
  return best;
}

// A mean colour, in fractions of a step.
struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb MeanColour(const engine::Texture& t, int left, int top, int right, int bottom) {
  Rgb m;
  const auto& px = t.Pixels();
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * t.Width() + x) * 4;
      m.r += px[i], m.g += px[i + 1], m.b += px[i + 2];
    }
  const double n = static_cast<double>(right - left) * (bottom - top);
  return {m.r / n, m.g / n, m.b / n};
}

// The share of points in [left, right) x [top, bottom) whose colour differs
// by more than a little between two shots.
double ChangedShare(const engine::Texture& a, const engine::Texture& b, int left, int top, int right, int bottom) {
  int changed = 0, compared = 0;
  const auto& pa = a.Pixels();
  const auto& pb = b.Pixels();
  for (int y = top; y < bottom; y += 2)
    for (int x = left; x < right; x += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{pa[i + c]} - int{pb[i + c]}));
      changed += most > 24;
      ++compared;
    }
  return compared ? static_cast<double>(changed) / compared : 0;
}

// Of the first `count` shots, those that stand more than a pixel off the
// rest, each more than a pixel off the one before it that did.
int SwingingShots(const std::vector<double>& xs, const std::vector<double>& ys, std::size_t count) {
  int swinging = 0;
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < count && i < xs.size(); ++i) {
    if (std::abs(xs[i]) <= 1 && std::abs(ys[i]) <= 1) continue;
    if (!last || std::abs(xs[i] - xs[*last]) > 1 || std::abs(ys[i] - ys[*last]) > 1) ++swinging;
    last = i;
  }
  return swinging;
}

// ---- the runs

class WindowRun : public avgtest::PlayerRunTest {
 protected:
  void SetUp() override {
    avgtest::PlayerRunTest::SetUp();
    const std::optional<std::string> xvfb = FindProgram("Xvfb");
    if (!xvfb) GTEST_SKIP() << "no Xvfb on this machine: the window run needs an X display";
    display_ = std::make_unique<VirtualDisplay>(*xvfb);
    ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not come up";
  }

  std::string PackedWithStage() {
    bool changed = false;
    const std::string scene =
        stagetest::StageSceneText(std::string(AVG_PACKED_DIR) + "/Scenes/Main.scene.json", &changed);
    if (!changed) return AVG_PACKED_DIR;
    const fs::path copy = dir / "packed";
    if (!fs::exists(copy)) {
      fs::copy(AVG_PACKED_DIR, copy, fs::copy_options::recursive);
      std::ofstream(copy / "Scenes/Main.scene.json") << scene;
    }
    return copy.string();
  }

  fs::path Shot(const std::string& run, int n) const { return dir / (run + "_" + std::to_string(n) + ".png"); }

  // `count` screenshots, one every second frame, numbered from `first`.
  static std::string EverySecondFrame(const WindowRun& self, const std::string& run, int first, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "screenshot " + self.Shot(run, first + i).string() + "\nwait 2\n";
    return s;
  }

  PlayerResult RunWindowed(const std::string& resources, const std::string& script, int frames) {
    std::ofstream(ScriptPath()) << script;
    const std::vector<std::string> args = {"--packed-dir", PackedWithStage(), "--data-dir", DataDir().string(),
                                           "--resources-dir", resources, "--frames", std::to_string(frames),
                                           "--input", ScriptPath().string(), "--verbose"};
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "xdg-data").string(),
                                          "XDG_CACHE_HOME=" + (dir / "xdg-cache").string(),
                                          "DISPLAY=" + display_->Name(), "WAYLAND_DISPLAY=",
                                          "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                          // The window system's libraries (D-Bus, reached by SDL's
                                          // X11 start-up) keep allocations to the end of the
                                          // process; leaks are checked by every headless run.
                                          "ASAN_OPTIONS=detect_leaks=0"};
    PlayerResult result = avgtest::SpawnAndWait(AVG_PLAYER_PATH, args, env, std::chrono::seconds(560));
    result.command = "[in " + dir.string() + "] " + result.command;
    return result;
  }

  // Reads shots [first, first + count) of `run`, keeping a copy of each in
  // the working folder; a missing or misshapen shot fails the test.
  std::vector<std::shared_ptr<engine::Texture>> Shots(const std::string& run, int first, int count) {
    std::vector<std::shared_ptr<engine::Texture>> out;
    for (int i = first; i < first + count; ++i) {
      std::error_code ignored;
      fs::copy_file(Shot(run, i), fs::current_path() / ("window_" + Shot(run, i).filename().string()),
                    fs::copy_options::overwrite_existing, ignored);
      auto t = ReadPng(Shot(run, i));
      EXPECT_NE(t, nullptr) << Shot(run, i) << " was not written";
      if (!t) return {};
      EXPECT_EQ(t->Width(), 1280);
      EXPECT_EQ(t->Height(), 720);
      if (t->Width() != 1280 || t->Height() != 720) return {};
      out.push_back(std::move(t));
    }
    return out;
  }

  void ExpectWindowed(const PlayerResult& run) {
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has("windowed run")) << "the run had no window:\n" << run.Describe();
    EXPECT_FALSE(run.Has("Window shot ") && run.Has("could not")) << run.Describe();
  }

  std::unique_ptr<VirtualDisplay> display_;
};

// Rows of the stage between the talk window's buttons and the window itself.
constexpr int kStageTop = 80, kStageBottom = 470;

// Taps on the talk window, enough for every line before the next choice:
// taps that come while a choice is up land on its mask, which takes none.
using avgtest::Taps;
constexpr int kTapsToChoice = 120;

double Brightness(const engine::Texture& t) {
  const Rgb m = MeanColour(t, 0, kStageTop, 1280, kStageBottom);
  return (m.r * 3 + m.g * 6 + m.b) / 10;
}

// A profile less its mean, over its spread: a fade changes its level and
// contrast, not where its features are.
std::vector<double> Normalised(std::vector<double> p, int from, int to) {
  double mean = 0, spread = 0;
  for (int i = from; i < to; ++i) mean += p[i];
  mean /= (to - from);
  for (int i = from; i < to; ++i) spread += (p[i] - mean) * (p[i] - mean);
  spread = std::sqrt(spread / (to - from)) + 1e-9;
  for (double& v : p) v = (v - mean) / spread;
  return p;
}

TEST_F(WindowRun, TheArchivesLightningPanZoomShakesAndSparksMoveSmoothlyInAWindow) {
  const std::string resources = (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string();
  constexpr int kLightning = 40, kPan = 60, kShelves = 30, kThunder = 24;
  // The opening's lightning comes with the first line, after the night has
  // faded in; the archive is the first choice's third answer.
  std::string script = "click BtnPreClick\nclick BtnList/BtnStart\nwait 10\n";
  script += EverySecondFrame(*this, "lightning", 0, kLightning);
  script += Taps(kTapsToChoice) + "click group/Menu3\nwait 10\n";
  script += EverySecondFrame(*this, "pan", 0, kPan);
  script += "wait 150\ntap 640 620\n";  // on to the shelves' line
  script += EverySecondFrame(*this, "shelves", 0, kShelves);
  script += "wait 300\ntap 640 620\n";  // on to the thunderclap
  script += EverySecondFrame(*this, "thunder", 0, kThunder);
  const PlayerResult run = RunWindowed(resources, script, 3600);
  ExpectWindowed(run);
  if (HasFatalFailure()) return;

  // The lightning: the night flares up, then dies down over several shots.
  {
    auto shots = Shots("lightning", 0, kLightning);
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(kLightning));
    std::vector<double> light;
    std::string table;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      light.push_back(Brightness(*shots[i]));
      table += "lightning " + std::to_string(i) + ": " + std::to_string(light.back()) + "\n";
    }
    SCOPED_TRACE(table);
    const double night = light.back();
    // The bolt may flicker; from its last flare on it only dies down.
    std::size_t peak = 0;
    for (std::size_t i = 0; i < light.size(); ++i)
      if (light[i] > night + 40) peak = i;
    EXPECT_GT(peak, 0u) << "no flash";
    int fading = 0;
    for (std::size_t i = peak + 1; i < light.size(); ++i) {
      EXPECT_LE(light[i], light[i - 1] + 1) << "the flash flares again at shot " << i;
      fading += light[i] > night + 2;
    }
    // How many shots the dying down spans depends on the frame rate; with
    // none between the flash and the night it was switched off, not faded.
    EXPECT_GE(fading, 1) << "the flash ends at once instead of dying down";
  }

  // The pan: once the archive stands, the whole stage zooms in and slides,
  // a little every shot, to where the last shot has it.
  {
    auto pan = Shots("pan", 0, kPan);
    ASSERT_EQ(pan.size(), static_cast<std::size_t>(kPan));
    const std::vector<double> last = Normalised(ColumnProfile(*pan.back(), kStageTop, kStageBottom), 40, 1240);
    std::string table;
    std::vector<Fit> fits;
    for (std::size_t i = 0; i < pan.size(); ++i) {
      const double light = Brightness(*pan[i]);
      table += "pan " + std::to_string(i) + ": light " + std::to_string(light);
      // Once the archive is up (the jetty is darker) with Zub on it: a shot
      // that only a stretch and a shift away from the last one.
      if (light > 50) {
        const Fit f = FitProfile(Normalised(ColumnProfile(*pan[i], kStageTop, kStageBottom), 40, 1240), last, 40,
                                 1240, 0.8, 1.05, 60);
        table += " scale " + std::to_string(f.scale) + " shift " + std::to_string(f.shift) + " error " +
                 std::to_string(f.error);
        if (f.error < 0.25) fits.push_back(f);
      }
      table += "\n";
    }
    SCOPED_TRACE(table);
    ASSERT_GE(fits.size(), 12u) << "the archive stands in too few shots";
    EXPECT_LT(fits.front().scale, 0.97) << "the first shot of the archive is not zoomed out against the last";
    EXPECT_NEAR(fits.back().scale, 1, 1e-6);
    // The frames are timed by the clock, so how far the stage gets between
    // two shots depends on the frame rate; but no step is a jump over most
    // of the move, and the move spans several shots.
    const double zoom = fits.back().scale - fits.front().scale;
    // The fitted shift goes with the zoom's pivot, so a pan under a zoom
    // need not slide one way: bound each step by the whole way it travels.
    double slide = 0;
    for (std::size_t i = 1; i < fits.size(); ++i) slide += std::abs(fits[i].shift - fits[i - 1].shift);
    int moving = 0;
    for (std::size_t i = 1; i < fits.size(); ++i) {
      EXPECT_GE(fits[i].scale, fits[i - 1].scale - 0.004) << "the zoom goes back at fitted shot " << i;
      EXPECT_LE(fits[i].scale - fits[i - 1].scale, zoom / 2) << "the zoom jumps at fitted shot " << i;
      EXPECT_LE(std::abs(fits[i].shift - fits[i - 1].shift), slide / 2 + 2)
          << "the stage jumps sideways at fitted shot " << i;
      moving += fits[i].scale - fits[i - 1].scale > 0.002;
    }
    EXPECT_GE(moving, 3) << "the zoom comes in a jump or two, not a little every shot";
  }

  // The shelves: the picture swings about where it rests and comes back to
  // it, while the sparks begin to fall.
  {
    auto shots = Shots("shelves", 0, kShelves);
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(kShelves));
    // Right of Zub, who steps closer at the same time.
    const std::vector<double> restX = Normalised(ColumnProfile(*shots.back(), kStageTop, kStageBottom), 720, 1240);
    const std::vector<double> restY = Normalised(RowProfile(*shots.back(), 720, 1240), kStageTop, kStageBottom);
    std::string table;
    std::vector<double> xs, ys, changed;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      xs.push_back(FitProfile(Normalised(ColumnProfile(*shots[i], kStageTop, kStageBottom), 720, 1240), restX, 760,
                              1200, 1, 1, 40)
                       .shift);
      ys.push_back(FitProfile(Normalised(RowProfile(*shots[i], 720, 1240), kStageTop, kStageBottom), restY,
                              kStageTop + 40, kStageBottom - 40, 1, 1, 40)
                       .shift);
      changed.push_back(i ? ChangedShare(*shots[i - 1], *shots[i], 0, kStageTop, 1280, kStageBottom) : 0);
      table += "shelves " + std::to_string(i) + ": x " + std::to_string(xs.back()) + " y " + std::to_string(ys.back()) +
               " changed " + std::to_string(changed.back()) + "\n";
    }
    SCOPED_TRACE(table);
    double most = 0;
    for (double x : xs) most = std::max(most, std::abs(x));
    EXPECT_GE(most, 3) << "the shelves do not shake";
    // Mid-shake the shots stand off the rest and off each other: the
    // picture swings instead of holding one offset.
    EXPECT_GE(SwingingShots(xs, ys, shots.size() - 10), 2) << "the shelves hold one offset";
    int sparkling = 0, atRest = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      // The shake's range is 30 pixels across and 15 up and down.
      EXPECT_LE(std::abs(xs[i]), 30) << "shot " << i;
      EXPECT_LE(std::abs(ys[i]), 15) << "shot " << i;
      if (i + 10 < shots.size()) continue;
      // Back at rest, and the sparks fall: a little of the stage changes
      // from shot to shot, not all of it. Shots follow the real frame
      // clock, so two of them may come close enough together that the
      // sparks barely moved between them: most shots, not each, must show it.
      ++atRest;
      EXPECT_LE(std::abs(xs[i]), 0.5) << "shot " << i << " is not back at rest";
      EXPECT_LE(std::abs(ys[i]), 0.5) << "shot " << i << " is not back at rest";
      sparkling += changed[i] > 0.001;
      EXPECT_LT(changed[i], 0.05) << "more than sparks changed in shot " << i;
    }
    EXPECT_GE(sparkling * 10, atRest * 7) << "sparks fall in too few of the last shots";
  }

  // The thunderclap: the whole stage shakes, then stands mirrored.
  {
    auto shots = Shots("thunder", 0, kThunder);
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(kThunder));
    const std::vector<double> restX = Normalised(ColumnProfile(*shots.back(), kStageTop, kStageBottom), 40, 1240);
    const std::vector<double> restY = Normalised(RowProfile(*shots.back(), 40, 1240), kStageTop, kStageBottom);
    std::string table;
    std::vector<Fit> xs, ys;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      xs.push_back(FitProfile(Normalised(ColumnProfile(*shots[i], kStageTop, kStageBottom), 40, 1240), restX, 100,
                              1180, 1, 1, 60));
      ys.push_back(FitProfile(Normalised(RowProfile(*shots[i], 40, 1240), kStageTop, kStageBottom), restY,
                              kStageTop + 60, kStageBottom - 60, 1, 1, 60));
      table += "thunder " + std::to_string(i) + ": x " + std::to_string(xs.back().shift) + " y " +
               std::to_string(ys.back().shift) + " error " + std::to_string(xs.back().error) + "\n";
    }
    SCOPED_TRACE(table);
    // The archive at rest before the thunderclap is the right way round: no
    // shift lays it over the mirrored one.
    auto before = Shots("shelves", kShelves - 1, 1);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_GT(FitProfile(Normalised(ColumnProfile(*before[0], kStageTop, kStageBottom), 40, 1240), restX, 100, 1180, 1,
                         1, 60)
                  .error,
              0.1)
        << "the archive was not mirrored";
    // Mid-shake the mirrored archive stands off its rest, somewhere else in
    // each shot: the whole stage swings.
    std::vector<double> shiftX, shiftY;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const bool archive = xs[i].error < 0.1;  // the mirrored archive, wherever it stands
      shiftX.push_back(archive ? xs[i].shift : 0);
      shiftY.push_back(archive ? ys[i].shift : 0);
    }
    EXPECT_GE(SwingingShots(shiftX, shiftY, shots.size() - 8), 2) << "the thunderclap moves nothing";
    // And the stage comes to rest mirrored.
    for (std::size_t i = shots.size() - 8; i < shots.size(); ++i) {
      EXPECT_LE(std::abs(xs[i].shift), 0.5) << "shot " << i << " is not at rest";
      EXPECT_LE(std::abs(ys[i].shift), 0.5) << "shot " << i << " is not at rest";
      EXPECT_LT(xs[i].error, 0.05) << "shot " << i << " is not the mirrored archive";
    }
  }
}

TEST_F(WindowRun, TheFarShoresMemoriesTurnBrownThenGrayThenBackInAWindow) {
  const std::string resources = (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string();
  // Across, then trusting the water: the far shore's landing is told in
  // brown, the stranger's words in gray, the ending in the present.
  std::string script = "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(kTapsToChoice) + "click group/Menu1\n" +
                       Taps(kTapsToChoice) + "click group/Menu1\nwait 240\n";
  script += "screenshot " + Shot("memory", 0).string() + "\nwait 240\ntap 640 620\nwait 90\n";
  script += "screenshot " + Shot("memory", 1).string() + "\nwait 240\ntap 640 620\nwait 90\n";
  script += "screenshot " + Shot("memory", 2).string() + "\n";
  const PlayerResult run = RunWindowed(resources, script, 4200);
  ExpectWindowed(run);
  if (HasFatalFailure()) return;
  auto shots = Shots("memory", 0, 3);
  ASSERT_EQ(shots.size(), 3u);
  const Rgb brown = MeanColour(*shots[0], 0, kStageTop, 1280, kStageBottom);
  const Rgb gray = MeanColour(*shots[1], 0, kStageTop, 1280, kStageBottom);
  const Rgb normal = MeanColour(*shots[2], 0, kStageTop, 1280, kStageBottom);
  // Brown: warm, red over green over blue, blue well down.
  EXPECT_GT(brown.r, brown.g) << "the landing is not brown";
  EXPECT_GT(brown.g, brown.b + 30) << "the landing is not brown";
  // Gray: every channel alike.
  EXPECT_NEAR(gray.r, gray.g, 1.5) << "the stranger's words are not gray";
  EXPECT_NEAR(gray.g, gray.b, 1.5) << "the stranger's words are not gray";
  // The present: the morning sky's blue back.
  EXPECT_GT(normal.b, normal.r + 30) << "the ending is not back in its own colours";
}

}  // namespace
