#pragma once
// Shows a foreground ("name:Fg") or item ("name:Item") picture from a
// command text of key:value pairs ("path", "abname", "a", "x", "y",
// "width", "height", "layer", "uid"): PreLoad queues the bundle, Prepare
// waits for it and loads the picture (the back canvas's image-load state is
// 0 meanwhile), Do hands it to its layer and records the command's own text
// under FG or Item. Any other name loads the picture but shows and records
// nothing. The layer keeps the picture's loader and gives it back when the
// picture goes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

class AssetFileLoader;

class ImageCreateAction : public ActionBase {
 public:
  explicit ImageCreateAction(std::string_view text = {});
  ~ImageCreateAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;

  // The kind: "Fg", "Item" or anything else.
  const std::string& Name() const { return m_name; }

  std::string abname;
  std::string path;
  std::shared_ptr<engine::Texture> tex2d;
  float layer = 0;
  bool error = false;
  AVGUtils::StringDict sdict;
  AVGUtils::NumberDict fdict;
  float posx = 0, posy = 0, width = 0, height = 0;
  float rotatex = 1, rotatey = 1;
  float realwidth = 0, realheight = 0;
  std::uint32_t imgid = 0;
  std::int32_t bgseed = 0;
  float alpha = 0;
  float sizerate = 1;

 private:
  std::string m_name;
  bool m_hasLayer = false;
  bool m_preloaded = false;
  bool m_loadStarted = false;
  // The loader of a picture no layer keeps (a name other than Fg and Item).
  AssetFileLoader* m_ownLoader = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
