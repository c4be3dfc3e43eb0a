#pragma once
// The choice menu of the story: it fills the jump map of a choice, opens the
// choice form with the answers (marking those chosen in an earlier play),
// and turns the first answer tap into the choice's end: the seen key, the
// pending jump to the answer's story function, and, once the choice's batch
// has ended, the form closed, the advance mode resumed and a selection node
// recorded.
//
// An answer is offered only when it has a story function; a missing or
// empty script means the script being played. A choice left with no answer
// opens nothing (the caller completes it at once).
//
// Created with the system manager and reached as
// GameRegistry::Get<MenuSetSystem>(). Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/choice/MenuSetJumpData.h"
#include "src/story/choice/MenuSetViewModel.h"

namespace avg {

class SelectFunctionAction;
class UIMenuSet;

class MenuSetSystem {
 public:
  using Texts = std::vector<std::string>;

  // Run at the first answer tap: the choice reports its end to its batch.
  std::function<void()> OnSelectionComplete;

  // Fills the jump map and opens the choice form with the answers that can
  // be offered; returns how many were. `funcs` and `files` are the story
  // function and script of each answer by position (missing: none given).
  int ShowMenuSet(const Texts& menutextarr, const std::optional<Texts>& menueventarr,
                  const std::optional<Texts>& menujumpfilearr, std::int32_t index);
  // An answer tap: `menustr` "Menu1".."Menu4", `selindex` its position 0..3.
  void OnMenuClick(std::string_view menustr, std::int32_t selindex);
  // Clears the click lock (a story torn down or restarted: the transfer
  // closes or unloads the form itself, so a choice abandoned there cannot
  // block the next one).
  void ResetMenuSetSystem() {
    m_SelClickLock = false;
    m_formOpen = false;
    OnSelectionComplete = nullptr;
  }
  void SetSelectAction(SelectFunctionAction* sa) { m_SelectAction = sa; }

  // The key of an answer: "Menu1".."Menu4" for positions 0..3.
  static std::string MenuKey(int position);

  bool IsClickLocked() const { return m_SelClickLock; }
  std::int32_t SelActionIndex() const { return m_SelActionIndex; }
  const Texts& MenuTexts() const { return menuTextList; }
  const std::map<std::string, MenuSetJumpData, std::less<>>& MenuEvents() const { return m_MenuEventDic; }
  const MenuSetViewModel& LastPage() const { return m_lastPage; }
  bool IsFormOpen() const { return m_formOpen; }

  // A form that takes the page data directly instead of the form framework
  // (tests without the form's template).
  void AttachForm(UIMenuSet* form) { m_attached = form; }
  // The choice form on screen now, or null.
  UIMenuSet* Form() const;

 private:
  void OpenForm(const MenuSetViewModel& page);
  void CloseForm();

  SelectFunctionAction* m_SelectAction = nullptr;  // stored only
  Texts menuTextList;
  std::map<std::string, MenuSetJumpData, std::less<>> m_MenuEventDic;
  std::int32_t m_SelActionIndex = -1;
  bool m_SelClickLock = false;
  MenuSetViewModel m_lastPage;
  bool m_formOpen = false;
  UIMenuSet* m_attached = nullptr;
};

}  // namespace avg
