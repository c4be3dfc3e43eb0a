#pragma once
// The page data of the choice form: up to four answer texts (empty: no such
// answer) and whether each was chosen in an earlier play.
#include <array>
#include <string>

namespace avg {

struct MenuSetViewModel {
  std::string Menu1;
  std::string Menu2;
  std::string Menu3;
  std::string Menu4;
  bool IsMenu1Selected = false;
  bool IsMenu2Selected = false;
  bool IsMenu3Selected = false;
  bool IsMenu4Selected = false;

  static constexpr int kAnswers = 4;
  std::string& Text(int position) {
    std::array<std::string*, kAnswers> texts{&Menu1, &Menu2, &Menu3, &Menu4};
    return *texts[position];
  }
  const std::string& Text(int position) const { return const_cast<MenuSetViewModel*>(this)->Text(position); }
  bool& Selected(int position) {
    std::array<bool*, kAnswers> seen{&IsMenu1Selected, &IsMenu2Selected, &IsMenu3Selected, &IsMenu4Selected};
    return *seen[position];
  }
  bool Selected(int position) const { return const_cast<MenuSetViewModel*>(this)->Selected(position); }
};

}  // namespace avg
