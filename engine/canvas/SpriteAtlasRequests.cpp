/*
 * Keeps a list of handlers and passes each request for an atlas to all of them; an answer from one
 * does not stop the rest.
 */
#include "engine/canvas/SpriteAtlasRequests.h"

#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

struct Entry {
  int id;
  SpriteAtlasRequests::Handler handler;
};

std::vector<Entry>& Handlers() {
  static std::vector<Entry> handlers;
  return handlers;
}
// Not reset when a run ends, so an id left from an earlier run cannot remove a newer handler.
int& NextId() {
  static int next = 1;
  return next;
}

const bool kResetRegistered = [] {
  Runtime::AtEndOfEveryRun([](Runtime&) { Handlers().clear(); });
  return true;
}();

}  // namespace

int SpriteAtlasRequests::Add(Handler handler) {
  const int id = NextId()++;
  Handlers().push_back({id, std::move(handler)});
  return id;
}

void SpriteAtlasRequests::Remove(int id) {
  auto& h = Handlers();
  for (auto it = h.begin(); it != h.end(); ++it)
    if (it->id == id) {
      h.erase(it);
      return;
    }
}

std::size_t SpriteAtlasRequests::Count() { return Handlers().size(); }

void SpriteAtlasRequests::Request(std::string_view tag, const Answer& answer) {
  // Walks a copy, so a handler may add or remove handlers while it is being asked.
  const std::vector<Entry> handlers = Handlers();
  const std::string name(tag);
  for (const Entry& e : handlers)
    if (e.handler) Guarded("SpriteAtlasRequests", [&] { e.handler(name, answer); });
}

}  // namespace engine
