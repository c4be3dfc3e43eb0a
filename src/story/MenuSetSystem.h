#pragma once
// The choice menu of the story.
namespace avg {

class MenuSetSystem {
 public:
};

}  // namespace avg
