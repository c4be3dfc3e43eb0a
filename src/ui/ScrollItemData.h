#pragma once

namespace avg {

// The base of one entry of a scrolling list (a save slot's cell, a back-log
// row); the lists hold entries of their own kinds through it.
class ScrollItemData {
 public:
  virtual ~ScrollItemData() = default;
};

}  // namespace avg
