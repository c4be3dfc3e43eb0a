#pragma once
// Sets one of the game's process-wide hooks for a scope: the hook gets the
// given value now and its previous value back when the guard goes, also when
// a failed assertion or an exception leaves the scope early, so no hook is
// left holding a lambda over a test's dead locals.
//
//   testsupport::ScopedHook opener(avg::UITalk::QuickMenuOpener, [&](bool left) { ... });
#include <type_traits>
#include <utility>

namespace testsupport {

template <typename Hook>
class [[nodiscard]] ScopedHook {
 public:
  ScopedHook(Hook& hook, std::type_identity_t<Hook> value) : hook_(hook), previous_(std::exchange(hook, std::move(value))) {}
  ~ScopedHook() { hook_ = std::move(previous_); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  Hook& hook_;
  Hook previous_;
};

}  // namespace testsupport
