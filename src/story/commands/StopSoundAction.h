#pragma once
// Stops music, the effect started last or the loop on a named loop channel,
// and keeps the stage-state record in step:
//   "stype:bgm ease:{seconds}"                   the music started last; drops BGM
//   "stype:se ease:{seconds}"                    the effect started last
//   "stype:loopse channel:{channel} ease:{s}"    that channel's loop; drops
//                                                the channel's record
// Without "stype" nothing is stopped. The command completes and reports its
// end as soon as it runs. An "ease" that is not a number is logged and 0 used.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class StopSoundAction : public PassThroughAction {
 public:
  explicit StopSoundAction(std::string_view text = {});

  void Do() override;

  // "stype"; empty when missing.
  const std::string& SoundType() const { return m_soundType; }
  // Nothing names what a stop stops: always empty.
  const std::string& Name() const { return m_name; }

 private:
  ArgDict m_dict;
  std::string m_soundType;
  bool m_hasType = false;
  std::string m_name;
};

}  // namespace avg
