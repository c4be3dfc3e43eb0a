#pragma once
// The music channel as the galleries use it: silent while a gallery is open
// at the title, the title music (sound 1) again when it closes.
#include <cstdint>

namespace avg {

// Whether the current process is the title.
bool AtTitle();
// Stops the music channel at once.
void StopMusic();
// Plays sound `id` on the music channel.
void PlayMusic(std::uint32_t id);
// The title music's sound id.
inline constexpr std::uint32_t kTitleMusic = 1;

}  // namespace avg
