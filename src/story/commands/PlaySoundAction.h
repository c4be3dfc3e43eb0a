#pragma once
// Starts music, a sound effect or a loop sound by its sound script name,
// and keeps the stage-state record in step so that a loaded save plays the
// same music and loop sounds again:
//   "stype:bgm path:{name} ease:{seconds}"       music, fading in; records BGM
//   "stype:se path:{name}"                       an effect; records nothing
//   "stype:loopse path:{name} channel:{channel}" a loop on a named loop
//                                                channel; records that channel
// "loop" is passed on and not used (music and loops always loop). The
// command completes and reports its end as soon as it runs.
//
// Bad input is logged and plays nothing, and the record is left alone, so
// the music already playing stays what a save replays: a missing "path", a
// name the sound table lacks, an unknown "stype". A "loop" or "ease" that is
// not a number is logged and its default (1, 0) used.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class PlaySoundAction : public PassThroughAction {
 public:
  explicit PlaySoundAction(std::string_view text = {});

  void Do() override;

  // "stype": "bgm", "se" or "loopse"; empty when missing.
  const std::string& SoundType() const { return m_soundType; }
  // "path": the sound script name; empty when missing.
  const std::string& Name() const { return m_name; }

 private:
  ArgDict m_dict;
  std::string m_soundType;
  std::string m_name;
};

}  // namespace avg
