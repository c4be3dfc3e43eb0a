/*
 * Stateless helpers: one empties a game object of its children, one tests a folder for write
 * access, and two cut up text. The text results are views into the caller's characters, so those
 * must outlive them.
 */
#include "src/frame/KTool.h"

#include "engine/core/GameObject.h"
#include "engine/platform/File.h"

namespace avg {

void KTool::DestroyChildObjects(engine::GameObject* parent) {
  if (!parent) return;
  // Detaching lowers the count and brings the next child to slot 0.
  while (parent->ChildCount() > 0) {
    engine::GameObject* child = parent->Child(0);
    child->SetParent(nullptr, false);  // off the parent now; destroyed at the end of the frame
    engine::GameObject::Destroy(child);
  }
}

bool KTool::HasWriteAccessToFolder(const std::string& folderPath) { return engine::File::TestWriteAccess(folderPath); }

std::string_view KTool::Trim(std::string_view text) {
  const char* space = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> KTool::SplitAny(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    // Neighbouring separators give an empty part: "a,,b" split at "," yields "a", "", "b".
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace avg
