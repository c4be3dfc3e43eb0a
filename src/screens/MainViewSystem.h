#pragma once
// Opens the title form; the back key on the title asks to quit.
namespace avg {

class MainViewSystem {
 public:
};

}  // namespace avg
