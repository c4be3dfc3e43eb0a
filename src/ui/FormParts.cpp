/*
 * Looks up template children by path or by name at any depth, and logs misses in the form's own
 * words.
 */
#include "src/ui/FormParts.h"

#include "src/core/Log.h"

namespace avg {

engine::GameObject* FormParts::Child(engine::GameObject* root, std::string_view path,
                                     std::source_location where) const {
  if (!root) return nullptr;
  // Path and Deep can find different objects when names repeat below the root.
  engine::GameObject* child = search == Search::Deep ? root->FindDeep(path) : root->Find(path);
  if (!child) Report(missingChild, path, *root, where);
  return child;
}

void FormParts::Report(std::string_view text, std::string_view path, const engine::GameObject& root,
                       std::source_location where) {
  if (!text.empty()) Log::Error(LogText(text, where), path, root.Name());
}

}  // namespace avg
