/*
 * Numbers the kinds of sound from 0 to 4, explicitly.
 */
#pragma once
namespace avg {

enum class ENUM_SOUNDTYPE { bgm = 0, effect = 1, loopeffect = 2, voice = 3, commonvoice = 4 };

}  // namespace avg
