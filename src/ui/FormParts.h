#pragma once
// Finding the named children of a form's (or a scroll cell's) template and
// their parts. Each form says in its own words what a template lacks, so a
// broken template names the form and the path in the error log.
#include <source_location>
#include <string_view>

#include "engine/core/GameObject.h"

namespace avg {

struct FormParts {
  // How children are found: by path below the root, or by name at any depth.
  enum class Search { Path, Deep };

  // The error texts: "{0}" stands for the path, "{1}" for the name of the
  // object searched. Without a missingPart text a missing part is told in
  // the missingChild words; without either nothing is logged.
  std::string_view missingChild = {};
  std::string_view missingPart = {};
  Search search = Search::Path;

  // The child at `path`; null (logged) when there is none or no root.
  engine::GameObject* Child(engine::GameObject* root, std::string_view path,
                            std::source_location where = std::source_location::current()) const;
  // The child's part T; null when the child or the part is missing (logged).
  template <typename T>
  T* Part(engine::GameObject* root, std::string_view path,
          std::source_location where = std::source_location::current()) const {
    engine::GameObject* child = Child(root, path, where);
    T* part = child ? child->GetComponent<T>() : nullptr;
    if (child && !part) Report(missingPart.empty() ? missingChild : missingPart, path, *root, where);
    return part;
  }

 private:
  static void Report(std::string_view text, std::string_view path, const engine::GameObject& root,
                     std::source_location where);
};

}  // namespace avg
