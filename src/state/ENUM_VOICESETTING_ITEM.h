#pragma once

namespace avg {

// The volume items of the settings; 6 to 33 are the voices of the roles with
// ids 1 to 28 (value = id + 5), OtherVol all other voices.
enum class ENUM_VOICESETTING_ITEM {
  BGMVol = 1, EffectVol = 2, MovieVol = 3, VoiceVol = 4, VoiceState = 5,
  GarvVol = 6, ZubVol = 7, VyxVol = 8, LuskVol = 9, FenkVol = 10, CuveVol = 11, JomVol = 12,
  TolvVol = 13, WovVol = 14, QoxVol = 15, WespVol = 16, QirnVol = 17, KyvVol = 18, JexVol = 19,
  TrelkVol = 20, VubVol = 21, QufVol = 22, BlornVol = 23, YeltVol = 24, WuzzVol = 25, WibVol = 26,
  JurnVol = 27, GrelpVol = 28, VeskVol = 29, RuspVol = 30, ZolnVol = 31, YospVol = 32, FribVol = 33,
  OtherVol = 34,
};

}  // namespace avg
