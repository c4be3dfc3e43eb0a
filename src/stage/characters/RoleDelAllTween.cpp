/*
 * Runs a whole set of removals inside one tween. Each removal text is parsed into arguments, a
 * child tween is built for every id the factory knows in its function list, and the children are
 * executed and updated from here. Their end callbacks count m_pending down, and the last one
 * completes this tween.
 */
#include "src/stage/characters/RoleDelAllTween.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/tweens/ENUM_TWEEN_PARAMNAME.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/tweens/TweenFactory.h"

namespace avg {

RoleDelAllTween::~RoleDelAllTween() {
  // The removals go first: their library tweens report to this tween.
  m_removals.clear();
}

std::vector<std::string> RoleDelAllTween::RemovalTexts(float time) {
  std::vector<std::string> texts;
  if (RoleManager* roles = GameRegistry::Get<RoleManager>()) texts = roles->GetDelAllRoleArgs(time);
  if (CutInManager* cutins = GameRegistry::Get<CutInManager>())
    for (std::string& text : cutins->GetAllCutInArgs(time)) texts.push_back(std::move(text));
  const std::string imme = TweenArgs::ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME::Imme, true);
  // Writing i + 1 < size() keeps an empty list from wrapping the unsigned size below zero. With
  // three texts, 0 and 1 get the suffix and 2 does not.
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) texts[i] = engine::Format("{0} {1}", texts[i], imme);
  return texts;
}

void RoleDelAllTween::Execute() {
  BaseTween::Execute();
  m_texts = RemovalTexts(Time());
  for (const std::string& text : m_texts) {
    auto args = std::make_unique<TweenArgs>(text);
    std::string_view list = args->FuncName;
    std::size_t start = 0;
    // "0|1" yields "0" and then "1"; the last piece ends at size(), so start becomes size() + 1
    // and the loop stops.
    while (start <= list.size()) {
      std::size_t end = list.find('|', start);
      if (end == std::string_view::npos) end = list.size();
      std::unique_ptr<BaseTween> tween = TweenFactory::GetTween(list.substr(start, end - start));
      start = end + 1;
      if (!tween) continue;
      tween->Init(args.get(), [this] { OnRemovalEnd(); }, text);
      m_removals.push_back(std::move(tween));
    }
    // The children were given a raw pointer to these arguments, so they are kept as a member;
    // moving the unique_ptr leaves the object where it is.
    m_args.push_back(std::move(args));
  }
  Log::Plain::Debug(engine::Format("RoleDelAllTween: {0} removals", m_removals.size()));
  // Must be set before any child executes, because a child may end inside its own Execute and
  // count down at once.
  m_pending = static_cast<int>(m_removals.size());
  if (m_pending == 0) {
    OnTweenComplete();
    return;
  }
  // Running until the last removal reports; in the skip modes that happens
  // inside the loop, and the tween is then executed after all.
  isExecute = false;
  for (std::size_t i = 0; i < m_removals.size(); ++i) m_removals[i]->Execute();
  if (Reported()) isExecute = true;
}

void RoleDelAllTween::Update(float time) {
  for (const std::unique_ptr<BaseTween>& tween : m_removals) tween->Update(time);
}

void RoleDelAllTween::OnRemovalEnd() {
  m_pending -= 1;
  if (m_pending == 0) OnTweenComplete();
}

}  // namespace avg
