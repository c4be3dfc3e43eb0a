#pragma once
// The script commands that create stage objects by name: a picture playing
// a frame animation from a sprite sheet, the control of such an animation,
// and a text. Each completes, and reports its end to its batch once, in Do.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace engine {
class Texture;
}

namespace avg {

// Keys: "path" (the sheet's bundle), "parent" (an image; made empty first
// when there is none), the layout and frame keys. It loads its sheet in
// Prepare and is ready once the sheet has arrived or failed, so it never
// starts without a texture that could be had.
class AnimCreateAction : public ActionBase {
 public:
  explicit AnimCreateAction(std::string_view text = {});
  void Prepare() override;
  void Do() override;

  std::string path;
  std::shared_ptr<engine::Texture> tex2d;
  std::map<std::string, std::string> sd;
  bool error = false;

 private:
  bool m_loading = false;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class AnimExecAction : public ActionBase {
 public:
  explicit AnimExecAction(std::string_view text = {}) { args = std::string(text); }
  void Do() override;
};

class TextCreateAction : public ActionBase {
 public:
  explicit TextCreateAction(std::string_view text = {}) { args = std::string(text); }
  void Do() override;
};

}  // namespace avg
