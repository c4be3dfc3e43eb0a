#pragma once
// Tween id 3: removes every character and cut-in on stage: one removal per
// character (id 2) and per cut-in (id 13) over the command's time, each
// from the text the character and cut-in models write for it. It reports
// its end once, when the last removal has ended; with nothing on stage,
// and in the skip modes, at once. It leaves the animator registry alone
// (voices may still look a mouth up until a remove-all command or a clear).
//
// The removals run inside this tween rather than as commands of a batch of
// their own: a tween command is itself a batch member, and a batch placed
// inside a running batch would count the outer batch's ends as its own.
#include <memory>
#include <string>
#include <vector>

#include "src/stage/tweens/BaseTween.h"
#include "src/stage/tweens/TweenArgs.h"

namespace avg {

class RoleDelAllTween : public BaseTween {
 public:
  ~RoleDelAllTween() override;

  void Execute() override;
  void Update(float time) override;
  engine::GameObject* GetTarget() override { return nullptr; }

  // The removal texts it ran, characters first, in the models' order.
  const std::vector<std::string>& Texts() const { return m_texts; }

  // The removal texts for everything on stage now: the characters' and then
  // the cut-ins', every one but the last followed by " Imme:True".
  static std::vector<std::string> RemovalTexts(float time);

 private:
  void OnRemovalEnd();

  std::vector<std::string> m_texts;
  std::vector<std::unique_ptr<TweenArgs>> m_args;
  std::vector<std::unique_ptr<BaseTween>> m_removals;
  int m_pending = 0;
};

}  // namespace avg
