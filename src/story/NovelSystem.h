#pragma once
// Novel-mode page text.
namespace avg {

class NovelSystem {
 public:
};

}  // namespace avg
