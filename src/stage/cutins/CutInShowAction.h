#pragma once
// Shows a cut-in from its record text (CutInArgs): the show and change
// calls of the cut-in manager queue it, and a loaded save replays every
// recorded cut-in through it. PreLoad queues the picture's bundle, Prepare
// waits for it and loads the picture, Do places it under its layer and
// registers the record with the cut-in manager (which writes it into the
// stage-state record). A text that does not read as a record, a bundle that
// does not load or a picture that is not in it: logged, nothing shown or
// recorded, and the command completes so its batch goes on.
//
// Placing reads the record's placement tokens (CutInPlacement): the scale,
// and the x and y offsets, which are added to PosX and PosY. The record then
// keeps its tokens without the offsets, so a replayed record lands where the
// cut-in was instead of being offset a second time. The object stands at
// (PosX, PosY + 106) under its layer node.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "src/stage/cutins/CutInArgs.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class AssetFileLoader;

class CutInShowAction : public ActionBase {
 public:
  // The fixed lift every placed cut-in gets above its recorded y.
  static constexpr float LiftY = 106;

  explicit CutInShowAction(std::string_view text = {});
  ~CutInShowAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;

  const CutInArgs& Args() const { return _CutInArgs; }
  bool Valid() const { return m_valid; }
  const std::vector<std::string>& CamArgsArr() const { return camArgsArr; }

  // Puts the picture on its group's object and places it (the record's
  // position, index and tokens are updated as placing decides). False when
  // there is no object for the group.
  static bool CreateCutInImg(CutInArgs& args, const std::shared_ptr<engine::Texture>& tex);

 private:
  CutInArgs _CutInArgs;
  std::shared_ptr<engine::Texture> _CutInTex;
  std::vector<std::string> camArgsArr;
  bool m_valid = false;
  bool m_preloaded = false;
  bool m_loadStarted = false;
  AssetFileLoader* m_loader = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
