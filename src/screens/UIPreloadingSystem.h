#pragma once
// The loading indicator on the way into a story.
namespace avg {

class UIPreloadingSystem {
 public:
};

}  // namespace avg
