#pragma once
// A map from a choice key to whether it was picked, with its binary form:
// int32 count, then per entry the key text and a one-byte bool, in the
// map's order.
#include <map>
#include <string>
#include <string_view>

#include "src/state/GameDataBinary.h"

namespace avg {

class GameSelection {
 public:
  std::map<std::string, bool, std::less<>> SelectionDic;

  // Does nothing: choices seen are kept in the main data.
  void AddSelection(std::string_view /*select*/, bool /*isSelected*/) {}
  // The stored flag; false when absent.
  bool GetSelection(std::string_view select) const {
    auto it = SelectionDic.find(select);
    return it != SelectionDic.end() && it->second;
  }
  void Write(GameDataWriter& writer) const;
  // Sets each pair into the map (a later pair with the same key wins); a
  // count of 0 or less reads nothing more. Throws GameDataReadError for
  // damaged bytes.
  void Read(GameDataReader& reader);
};

}  // namespace avg
