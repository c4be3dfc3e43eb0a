#pragma once
// The command classes that story scripts create by name with an argument
// text. Each folder registers its own classes; the story engine's come
// built in. An unknown name is logged and makes nothing: queueing never
// raises into the script.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class ActionFactory {
 public:
  using Maker = std::function<std::unique_ptr<ActionBase>(std::string_view args)>;

  // With the story engine's own classes.
  ActionFactory();

  void Register(std::string name, Maker maker);
  template <typename T>
  void Register(std::string name) {
    Register(std::move(name), [](std::string_view args) -> std::unique_ptr<ActionBase> { return std::make_unique<T>(args); });
  }
  bool Has(std::string_view name) const { return m_makers.find(name) != m_makers.end(); }

  // The command of class `name` made from `args`; null (logged) for a name
  // no folder registered.
  std::unique_ptr<ActionBase> Create(std::string_view name, std::string_view args) const;

 private:
  std::map<std::string, Maker, std::less<>> m_makers;
};

}  // namespace avg
