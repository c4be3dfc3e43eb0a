#pragma once
// Atlases loaded late: a sprite whose atlas is not loaded yet asks for it by
// tag, and the handlers registered here answer by handing the atlas to the
// callback (or not at all, when they cannot find it).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SpriteAtlas;

class SpriteAtlasRequests {
 public:
  using Answer = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using Handler = std::function<void(const std::string& tag, const Answer& answer)>;

  // Returns an id for Remove. The handlers are the run's: each runtime's end
  // removes them.
  static int Add(Handler handler);
  static void Remove(int id);
  static std::size_t Count();
  // Raises the request: every handler is asked, in the order added.
  static void Request(std::string_view tag, const Answer& answer);
};

}  // namespace engine
