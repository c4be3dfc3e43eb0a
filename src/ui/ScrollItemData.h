#pragma once

namespace avg {

// The base of one entry of a scrolling list (a save slot's cell, a back-log
// row); it holds nothing. Lists keep their entries as shared pointers made
// for the entry's own type, so the right destructor runs without a virtual one.
struct ScrollItemData {};

}  // namespace avg
