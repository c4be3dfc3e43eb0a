#pragma once
// The effect table and what plays: effects by number and script name (plain
// ones and their flag variants), which effect plays under which play number,
// the copy of its template each play shows, the bundles each play holds, and
// the effect records of the stage-state record ("{play text}" or, after a
// variant switch, "{play text}~{switch text}"), so a loaded save plays them
// again. Owned by the system manager; the tables are built in its second
// start-up phase and never change.
//
// Completion: the latest play or switch may leave one callback waiting for
// its effect's end (the skip modes). It is called at most once and cleared
// when called; whatever the stage roots will not watch to its end (looping,
// interface, particle and UV effects, plays without a copy, variant switches
// of plays that never reached the stage) is reported at once, so a skip
// never waits for an end that does not come.
//
// Stopping: a play stops with RemoveEffect or RemoveAllEffect, which destroy
// its copy at once and give back its template loader and bundles; a bundle
// shared by several plays is given back after its last user. A play under a
// number that still plays stops the old play first.
//
// Play number 170 switched to "1_1" or "1_2" holds the full-screen click
// mask in EffectPlay until that variant's animation ends, the play stops, or
// every effect is removed (each teardown of a story does).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/stage/effects/EFFECT_TYPE.h"

namespace engine { class GameObject; }

namespace avg {

class AbstractResourceLoader;
class EffectComponent;

struct EffectObj {
  std::vector<std::string> EffectABNames;  // the first holds the template
  std::string EffectPath;                  // the animation state a variant's switch waits for
  EFFECT_TYPE EffectType = EFFECT_TYPE::UIAnimator;
  std::string EffectName;                  // the template's asset name
  std::string EffectPreLoadName;           // the file name's second part; kept
  bool isLoop = false;
};

class EffectSystem {
 public:
  using Handle = std::function<void()>;

  static constexpr int MaskPlayNumber = 170;

  EffectSystem() = default;
  ~EffectSystem();
  EffectSystem(const EffectSystem&) = delete;
  EffectSystem& operator=(const EffectSystem&) = delete;

  // Builds the tables from the effect table (nothing while none is loaded).
  void InitData();
  // Adds one table row as InitData reads it (tests, and InitData itself).
  struct Row {
    std::int32_t EffectID = 0;
    std::string EffectFlag, EffectFileName;
    std::int32_t EffectType = 0;
    std::string EffectABName, EffectScriptName;
    bool isLoop = false;
  };
  void AddRow(const Row& row);

  // The plain effect of a script name; null when the name or its plain effect is missing.
  const EffectObj* GetEffect(std::string_view effname) const;
  const EffectObj* GetFlagEffect(std::int32_t effectId, std::string_view flag) const;
  std::optional<std::int32_t> EffectNumber(std::string_view effname) const;

  void PlayEffect(std::int32_t fileno, std::string_view effname, engine::Vec3 pos, std::string_view args,
                  Handle handle);
  void PlayEffectByFlag(std::int32_t id, std::string_view flag, Handle handle, std::string_view args);
  void RemoveEffect(std::int32_t id);
  void RemoveAllEffect();
  // The stage roots' completion call.
  void PlayEffectComplete(std::int32_t fileno, std::string_view aniname);

  bool IsPlaying(std::int32_t id) const { return m_EffectPlayDic.contains(id); }
  std::size_t PlayingCount() const { return m_EffectPlayDic.size(); }
  bool HasPendingHandle() const { return static_cast<bool>(m_ComHandle); }

  // ---- copies of templates, by play number
  // Keeps `copy` unless the play number has one already (then false).
  bool RegisterCopy(std::int32_t id, engine::GameObject* copy);
  bool HasCopy(std::int32_t id) const;
  engine::GameObject* Copy(std::int32_t id) const;
  // Destroys the play's copy at once and forgets it.
  void DestroyCopy(std::int32_t id);

  // ---- bundles
  void AddABName(std::string_view abname);
  void AddABLoader(std::int32_t effid, AbstractResourceLoader* loader, const std::vector<std::string>& abnamearr);
  void AddABName(std::int32_t effid, std::string_view abname);
  void RemoveABLoader(std::int32_t effid);
  // One count of a bundle that no play took over (a play command that never
  // ran); the bundle is given back at 0.
  void ReleaseABName(std::string_view abname);
  void ReleaseAllEffectABLoader();
  // Plays holding the bundle (0 when none).
  int ABNameRef(std::string_view abname) const;

 private:
  void CallHandle();
  void EndMaskState();

  std::map<std::int32_t, EffectObj> m_EffectDic;
  std::map<std::int32_t, std::map<std::string, EffectObj, std::less<>>> m_FlagEffectDic;
  std::map<std::int32_t, std::int32_t> m_EffectPlayDic;
  std::map<std::string, std::int32_t, std::less<>> m_EffectScriptNameDic;
  std::map<std::int32_t, engine::Ref<engine::GameObject>> m_EffectObjDic;
  Handle m_ComHandle;
  std::map<std::int32_t, AbstractResourceLoader*> _effLoaderDic;
  std::map<std::int32_t, std::vector<std::string>> _effABNameDic;
  std::map<std::string, int, std::less<>> _effABNameRef;
  std::int32_t m_handleOwner = 0;  // the play number m_ComHandle waits for
  bool m_maskHeld = false;  // play 170 holds the click mask in EffectPlay
};

}  // namespace avg
