#pragma once
// The picture of a glossary entry, shared by the screen's detail panel and
// the story's pop-up: hidden while it loads, shown when its picture came.
// Each load is stamped with the target's newest request, so a slower load
// started for an entry shown earlier never puts its picture over the one
// shown now. A picture the icon bundle lacks is told once and not asked
// for again.
#include <string_view>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"

namespace engine {
class RawImage;
}

namespace avg {

class AssetFileLoader;

// Hides `image`, then loads picture `name` ("none" when empty) of the
// glossary's icon bundle into it. The loader is handed back for the form to
// hold (null when none was made).
AssetFileLoader* LoadDictionaryIcon(const engine::Ref<engine::RawImage>& image, std::string_view name,
                                    PictureRequests& requests);

}  // namespace avg
