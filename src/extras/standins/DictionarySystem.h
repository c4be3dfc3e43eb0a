#pragma once
// The glossary.
namespace avg {

class DictionarySystem {
 public:
  // Builds the glossary groups from the glossary tables (empty while none is loaded).
  void InitGroupDicResoutceDic() {}
};

}  // namespace avg
