#pragma once
// The registry of the frame animations that scripts create by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RawImage;
class Texture;
}  // namespace engine

namespace avg {

class RawImageAnim;

class AnimManager {
 public:
  // A script picture from the arguments under `parent`, with a frame
  // animator set up from the same arguments and registered under the
  // picture's name (replacing an earlier one). Null when no picture is made.
  static engine::RawImage* Create(std::shared_ptr<engine::Texture> tex, std::string_view arguments,
                                  engine::GameObject* parent);
  // Passes the text to the animator its "name" names; nothing otherwise.
  static void Execute(std::string_view args);

  static void Uninit();
  static void Add(std::string_view name, RawImageAnim* anim);
  static RawImageAnim* Get(std::string_view name);
  static void Remove(std::string_view name);

 private:
  static std::map<std::string, engine::Ref<RawImageAnim>, std::less<>>& dict();
};

}  // namespace avg
