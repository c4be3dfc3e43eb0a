/*
 * Runs the stage of backgrounds, foreground, item and layers. The script's calls draw nothing
 * themselves: they find a picture row by type and name and queue text actions, a create at alpha 0
 * and then a tween that fades it in. The picture commands and tweens come back through the setters
 * and removers, which pass the work to the managers Awake made. Names resolve once InitData has
 * filled the picture index. Seeds tie a background to its tweens, and a reset count and a hold
 * number make late calls from an earlier stage harmless.
 */
#include "src/stage/BackCanvasComponent.h"

#include <cmath>
#include <optional>

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/S_ImageResource_DB.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "src/stage/pictures/ImageCreateAction.h"
#include "src/stage/StageActions.h"
#include "src/stage/effects/EffectComponent.h"
#include "src/stage/effects/EffectManager.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/ScriptGrid.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/commands/UnlockCGAction.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

std::string Num(float v) { return BGActionArgs::NumberText(v); }

// Null without data tables as well as for an unknown id, so callers treat both as a missing
// picture.
const S_ImageResource_DB* Row(std::uint32_t id) {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  return db ? db->ImageResourceDB.GetData(id) : nullptr;
}

// A C#-style boolean text (either case); anything else is false.
bool BoolText(std::string_view text) {
  std::string lower;
  for (char c : text) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  return lower == "true";
}

std::optional<int> IntText(std::string_view text) { return AVGUtils::ParseInt(text); }

}  // namespace

BackCanvasComponent::BackCanvasComponent() = default;
BackCanvasComponent::~BackCanvasComponent() = default;

void BackCanvasComponent::Awake() {
  // A second Awake would create another "BcMgr" and replace the managers that already hold
  // pictures.
  if (m_built) return;
  m_built = true;
  // The canvas and camera are searched from the parent, since they lie beside this object and not
  // under it; an object without a parent searches from itself.
  engine::GameObject* parent = Owner().Parent();
  if (!parent) parent = &Owner();
  if (engine::GameObject* camObj = parent->Find("AVGCanvas/BackCamera"))
    if (auto* cam = camObj->GetComponent<engine::Camera>())
      cam->SetOrthographicSize(GameCommonFunc::ConvertAdaptableCameraSize(GameSystemDefine::BackCanvasCameraSize));
  engine::GameObject* canvas = parent->Find("AVGCanvas/BackCanvas");
  if (!canvas) {
    // The background, foreground and layer managers stay null on this path, which is why the calls
    // further down test them before use.
    Log::Plain::Warning("[BackCanvasComponent] the scene has no \"AVGCanvas/BackCanvas\": the stage shows nothing");
    // The item's shown flag is still kept for the script's removal calls.
    m_itemMgr = std::make_unique<ItemManager>();
    return;
  }
  m_backCanvasTransf = engine::Ref<engine::GameObject>(canvas);
  engine::GameObject* fgimg = canvas->FindChild("fgimg");
  engine::GameObject* item = canvas->FindChild("item");
  // Every manager builds under this one node, so SetStageShown can hide the whole stage through a
  // single alpha.
  engine::GameObject* base = engine::GameObject::Create("BcMgr", canvas);
  base->SetLocalPosition({0, 0, 0});
  base->SetLocalScale({1, 1, 1});
  m_BaseTransform = engine::Ref<engine::GameObject>(base);
  m_bgMgr = std::make_unique<BGManager>(base);
  m_fgMgr = std::make_unique<FGManager>(base, fgimg);
  m_itemMgr = std::make_unique<ItemManager>(base, item);
  m_layerMgr = std::make_unique<BackLayerManager>(base);
}

void BackCanvasComponent::InitData() {
  // The record lists every background with seed 0 (the seed a rebuilt
  // background takes); a damaged entry is logged and listed empty, which its
  // replay then skips.
  if (GameSaveDataCommandManager* records = GameRegistry::Get<GameSaveDataCommandManager>()) {
    // The function captures nothing, so the record manager may keep it without depending on this
    // component.
    records->BGListText = [](std::string_view text) -> std::string {
      std::string why;
      std::optional<BGActionArgs> args = BGActionArgs::Parse(text, &why);
      if (!args) {
        Log::Plain::Error(engine::Format("[BackCanvasComponent] damaged background record skipped ({0}): \"{1}\"",
                                         why, text));
        return {};
      }
      // Entries of the same picture with different seeds give the same text, since the seed is
      // flattened before writing.
      args->BGSeed = 0;
      return args->ToString();
    };
  }
  // Emptied before the tables are looked for, so the index does not keep ids from an earlier load;
  // without tables no name resolves.
  m_ImageConvertDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->ImageResourceDB.DataDictionary()) {
    // The picture texts are cut at blanks and colons: an asset called "room 2" would break into
    // two tokens, and its row is left out here instead of failing when shown.
    const auto unfit = [](std::string_view s) { return s.find_first_of("+ :") != std::string_view::npos; };
    if (unfit(row.Name) || unfit(row.Path)) {
      Log::Plain::Error(engine::Format(
          "[BackCanvasComponent] picture {0} (\"{1}\") refused: its asset \"{2}\" or bundle \"{3}\" holds a '+', a "
          "blank or a colon, which the picture texts cannot carry",
          id, row.ScriptName, row.Name, row.Path));
      continue;
    }
    // The type is part of the key, so a background and a foreground may share a script name.
    // Within one type a later row replaces an earlier one.
    m_ImageConvertDic[row.ImageType][row.ScriptName.str()] = row.Id;
  }
}

// Gives 0 for no such picture; callers test for it before asking for the row, so 0 cannot serve as
// a picture's id.
std::uint32_t BackCanvasComponent::ImageId(ENUM_IMAGE_TYPE type, std::string_view name) const {
  auto kind = m_ImageConvertDic.find(type);
  if (kind == m_ImageConvertDic.end()) return 0;
  auto it = kind->second.find(name);
  return it == kind->second.end() ? 0 : it->second;
}

void BackCanvasComponent::Reset() {
  // A pending removal must not reach a later background that gets its seed.
  ++m_resetCount;
  if (m_bgMgr) m_bgMgr->RemoveAllBG();
  if (m_fgMgr) m_fgMgr->Remove();
  if (m_itemMgr) m_itemMgr->Remove();
  ResetCanvasPlacement();
  // No child has this number, so the next UpdateChildLayer is carried out and recorded even if it
  // names the group that was on top before.
  CurTopChild = -1;
  // Nothing is being rebuilt on a cleared stage.
  m_restoreHold = 0;
  SetStageShown(true);
}

// Gives the caller a number to pass to ShowRestored. Two hides in a row give 1 and 2;
// ShowRestored(1) then does nothing and ShowRestored(2) shows the stage, so an older rebuild
// cannot uncover a newer one that is still loading.
int BackCanvasComponent::HideUntilRestored() {
  m_restoreHold = ++m_restoreHolds;
  SetStageShown(false);
  return m_restoreHold;
}

void BackCanvasComponent::ShowRestored(int hold) {
  // While no hold is active m_restoreHold is 0, so 0 is refused on its own. After a Reset an
  // earlier number no longer matches either.
  if (hold == 0 || hold != m_restoreHold) return;
  m_restoreHold = 0;
  SetStageShown(true);
}

void BackCanvasComponent::SetStageShown(bool shown) {
  // The effects played again into a hidden stage would show over nothing.
  if (EffectComponent* effects = GameRegistry::Get<EffectComponent>()) effects->SetHeldWithStage(!shown);
  if (EffectManager* scripted = EffectManager::Instance()) scripted->SetHeldWithStage(!shown);
  engine::GameObject* base = m_BaseTransform.Get();
  // The effects were told above, so they follow the stage state even when the scene has no canvas.
  if (!base) return;
  // A group's alpha: everything keeps running and loading, only the drawing
  // is held back.
  engine::CanvasGroup* group = base->GetComponent<engine::CanvasGroup>();
  // The group is made at the first hide. A stage that was not hidden yet has none and is already
  // visible, so showing it needs nothing.
  if (!group) {
    if (shown) return;
    group = base->AddComponent<engine::CanvasGroup>();
  }
  group->SetAlpha(shown ? 1.0f : 0.0f);
}

// Puts the canvas and the main camera back to the origin at scale 1, so a shift or zoom from the
// old stage does not carry over; either may be missing.
void BackCanvasComponent::ResetCanvasPlacement() {
  for (engine::GameObject* node : {m_backCanvasTransf.Get(), MainCameraTransf()}) {
    if (!node) continue;
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
  }
}

// ---- the script's calls

void BackCanvasComponent::BGCreate(std::string_view bgname, float time, std::string_view args) {
  if (!m_bgMgr) return;  // no stage (logged when the component woke)
  const std::uint32_t id = ImageId(ENUM_IMAGE_TYPE::BG, bgname);
  const S_ImageResource_DB* row = id ? Row(id) : nullptr;
  if (!row) {
    Log::Plain::Warning(engine::Format("[BackCanvasComponent] BGSet: no background picture \"{0}\"", bgname));
    return;
  }
  // These values stand for keys the text leaves out: no offset, full size, no delay.
  float offX = 0, offY = 0, size = 1, sizeX = 1, sizeY = 1, delay = 0;
  bool adjust = true;
  const float width = static_cast<float>(GameSystemDefine::SCREEN_WIDTH());
  const float height = static_cast<float>(GameSystemDefine::SCREEN_HEIGHT());
  std::size_t start = 0;
  // A blank at the end gives one more empty token, which has no colon and is skipped; after the
  // last token start is past the size and the loop ends.
  while (!args.empty() && start <= args.size()) {
    std::size_t cut = args.find(' ', start);
    if (cut == std::string_view::npos) cut = args.size();
    const std::string_view token = args.substr(start, cut - start);
    start = cut + 1;
    const std::size_t colon = token.find(':');
    // A token needs exactly one colon; "size:50:60" is passed over without a message.
    if (colon == std::string_view::npos || token.find(':', colon + 1) != std::string_view::npos) continue;
    const std::string_view key = token.substr(0, colon), value = token.substr(colon + 1);
    if (key == "isadjustlayer") {
      adjust = BoolText(value);
    } else if (key == "delaytime") {
      // A delay that cannot be read becomes 0, while an unreadable position or size keeps the
      // value it had.
      delay = AVGUtils::ParseFloat(value).value_or(0);
    } else if (key == "posx") {
      // "AX" leaves the x offset as it is, and the script constant "POS_X" means no offset.
      if (value == "AX") continue;
      if (value == "POS_X") offX = 0;
      else if (auto n = IntText(value)) offX = -ScriptGrid::ScaleX(static_cast<float>(*n), width);
    } else if (key == "posy") {
      if (value == "POS_Y") offY = 0;
      else if (auto n = IntText(value)) offY = ScriptGrid::ScaleY(static_cast<float>(*n), height);
    } else if (key == "size") {
      // Sizes come in percent: "size:150" gives 1.5, and "DEF_SIZE" gives 1.
      if (value == "DEF_SIZE") size = 1;
      else if (auto n = IntText(value)) size = static_cast<float>(*n) / 100.0f;
    } else if (key == "sizex") {
      if (auto n = IntText(value)) sizeX = static_cast<float>(*n) / 100.0f;
    } else if (key == "sizey") {
      if (auto n = IntText(value)) sizeY = static_cast<float>(*n) / 100.0f;
    }
  }

  m_bgMgr->IdentitySeed();
  // Read after IdentitySeed and written into both texts below, so the fade reaches this background
  // and not the one it replaces.
  const int seed = m_bgMgr->BGSeed;
  BGActionArgs record;
  record.Path = row->Name;
  record.ABName = row->Path;
  record.Alpha = 0;
  // The offsets add to the picture's own place in the table; they do not replace it.
  record.PosX = row->PosX + offX;
  record.PosY = row->PosY + offY;
  record.Width = row->ScaleX;
  record.Height = row->ScaleY;
  record.Size = size;
  record.Layer = 0;
  // These two fields carry the x and y stretch factors here, not angles: "sizex:150" puts 1.5 into
  // RotateX.
  record.RotateX = sizeX;
  record.RotateY = sizeY;
  record.ImgID = id;
  record.BGSeed = seed;
  record.RealWidth = row->RealSizeWidth;
  record.RealHeight = row->RealSizeHeght;
  record.Name = "Bg";
  // The create goes into the queue before its tween. The record has alpha 0, so the picture stays
  // unseen until the tween raises it to 1.
  QueueStageAction<BGCreateAction>(record.ToString());
  QueueStageAction<TweenAction>(engine::Format(
      "Name: FuncName:4 Alpha:1 Time:{0} DelayTime:{1} IsAdjustLayer:{2} Seed:{3} ImageType:1", Num(time),
      Num(delay), adjust ? "True" : "False", seed));
}

void BackCanvasComponent::BGDelete(float time, bool /*imme*/, float delaytime) {
  // The seed is taken when the removal is queued, so a background created by a later script call
  // is not the one removed. Without a stage it is 0.
  const int seed = m_bgMgr ? m_bgMgr->BGSeed : 0;
  QueueStageAction<TweenAction>(engine::Format(
      "Name: FuncName:5 Alpha:0 Time:{0} DelayTime:{1} Seed:{2} ImageType:1 Imme:True", Num(time), Num(delaytime), seed));
}

void BackCanvasComponent::BGMove(float time, float posx, float posy, float size, int tweentype) {
  // Script tween types 0, 1, 2 and 3 become eases 1, 4, 2 and 3; another number is passed on as
  // -1.
  int ease = -1;
  switch (tweentype) {
    case 0: ease = 1; break;
    case 1: ease = 4; break;
    case 2: ease = 2; break;
    case 3: ease = 3; break;
    default: break;
  }
  // The sign of posx is dropped, so -200 and 200 give the same X, while posy keeps its sign. The
  // size is in percent: 120 becomes a scale of 1.2.
  QueueStageAction<TweenAction>(engine::Format("FuncName:10 Time:{0} X:{1} Y:{2} scale:{3} Ease:{4}", Num(time),
                                               Num(ScriptGrid::StageX(std::fabs(posx))), Num(ScriptGrid::BackgroundMoveY(posy)),
                                               Num(size / 100.0f), ease));
}

void BackCanvasComponent::BGUnlock(std::string_view bgname) {
  const std::uint32_t id = ImageId(ENUM_IMAGE_TYPE::BG, bgname);
  // An unknown name queues nothing and is not logged.
  if (id) QueueStageAction<UnlockCGAction>(std::to_string(id));
}

// Queues a create at alpha 0 and a fade to 1, like BGCreate, but without a seed: the tween names
// the foreground by its image type, 2.
void BackCanvasComponent::FGCreate(std::string_view fgname, float time) {
  const std::uint32_t id = ImageId(ENUM_IMAGE_TYPE::FG, fgname);
  const S_ImageResource_DB* row = id ? Row(id) : nullptr;
  if (!row) {
    Log::Plain::Warning(engine::Format("[BackCanvasComponent] FGSet: no foreground picture \"{0}\"", fgname));
    return;
  }
  QueueStageAction<ImageCreateAction>(
      engine::Format("path:{0} name:{1} abname:{2} a:0 uid:{3}", row->Name, "Fg", row->Path, row->Id));
  QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:2", Num(time)));
}

void BackCanvasComponent::FGCreate(std::string_view fgname, float time, int layer) {
  const std::uint32_t id = ImageId(ENUM_IMAGE_TYPE::FG, fgname);
  const S_ImageResource_DB* row = id ? Row(id) : nullptr;
  if (!row) {
    Log::Plain::Warning(engine::Format("[BackCanvasComponent] FGSetLayer: no foreground picture \"{0}\"", fgname));
    return;
  }
  // Differs from the form above by the layer field, which the create text carries to the
  // foreground.
  QueueStageAction<ImageCreateAction>(engine::Format("path:{0} name:{1} abname:{2} a:0 layer:{3} uid:{4}", row->Name,
                                                     "Fg", row->Path, layer, row->Id));
  QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:2", Num(time)));
}

void BackCanvasComponent::FGDelete(float time) {
  QueueStageAction<TweenAction>(engine::Format("Name: FuncName:5 Alpha:0 Time:{0} ImageType:2", Num(time)));
}

void BackCanvasComponent::ItemCreate(std::string_view itemname, int layer, float time) {
  const std::uint32_t id = ImageId(ENUM_IMAGE_TYPE::Item, itemname);
  const S_ImageResource_DB* row = id ? Row(id) : nullptr;
  if (!row) {
    Log::Plain::Warning(engine::Format("[BackCanvasComponent] ItemAppAll: no item picture \"{0}\"", itemname));
    return;
  }
  // Place and size come straight from the picture's row; the script chooses the layer and the fade
  // time.
  QueueStageAction<ImageCreateAction>(
      engine::Format("path:{0} name:{1} abname:{2} x:{3} y:{4} width:{5} height:{6} layer:{7} a:0", row->Name, "Item",
                     row->Path, Num(row->PosX), Num(row->PosY), Num(row->ScaleX), Num(row->ScaleY), layer));
  QueueStageAction<TweenAction>(engine::Format("Name: FuncName:4 Alpha:1 Time:{0} ImageType:4", Num(time)));
  // Set when the item is queued, not when it appears, so an ItemDelete called right after this
  // already finds an item to remove.
  if (m_itemMgr) m_itemMgr->ItemShow = true;
}

// Gives the text of the fade-out, or an empty text while the shown flag is off, which tells the
// caller there is nothing to queue.
std::string BackCanvasComponent::GetItemDeleteStr(float time) const {
  if (!m_itemMgr || !m_itemMgr->ItemShow) return {};
  return engine::Format("Name: FuncName:5 Alpha:0 Time:{0} ImageType:4", Num(time));
}

void BackCanvasComponent::ItemDelete(float time) {
  if (std::string text = GetItemDeleteStr(time); !text.empty()) QueueStageAction<TweenAction>(text);
}

// ---- what the picture commands and tweens call

void BackCanvasComponent::BGSet(int seed, std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy,
                                float width, float height, float rotatex, float rotatey, std::uint32_t imgid,
                                float sizerate) {
  if (m_bgMgr) m_bgMgr->Execute(seed, std::move(tex), alpha, posx, posy, width, height, rotatex, rotatey, imgid, sizerate);
}
void BackCanvasComponent::BGRemove(int seed) {
  if (m_bgMgr) m_bgMgr->RemoveBG(seed);
}
// Tells whether a background can go without leaving a gap. With seed 3 leaving and 4 queued, it is
// false while 3 is still the current one, false while 4 fades in, and true once 4 is opaque.
bool BackCanvasComponent::CoveredOrAlone(int seed) const {
  const BGManager* bg = m_bgMgr.get();
  if (!bg || !bg->isHasImgByName(seed)) return true;
  // Nothing newer was queued: a plain removal.
  if (bg->BGSeed <= seed && bg->CurBGSeed == seed) return true;
  const int cur = bg->CurBGSeed;
  if (cur == seed) return false;  // the newer one is not on the stage yet
  const engine::RawImage* img = bg->GetImg(cur);
  // A fade may end a little below 1, so 0.999 counts as opaque. A current background without an
  // image cannot cover anything, and waiting for it would be pointless.
  return !img || img->Alpha() >= 0.999f;
}

void BackCanvasComponent::BGRemoveWhenCovered(int seed) {
  if (!m_bgMgr || !m_bgMgr->isHasImgByName(seed)) return;
  const engine::Runtime* rt = engine::Runtime::Current();
  // Ten seconds of unscaled time bound the wait, so slowed or paused game time does not stretch
  // it. The reset count of this moment goes along for PollRemoval to compare.
  PollRemoval(seed, (rt ? rt->UnscaledTime() : 0) + 10.0, m_resetCount);
}

void BackCanvasComponent::PollRemoval(int seed, double giveUp, int resetCount) {
  // A reset since the removal was asked for: the seed may name a new background.
  if (resetCount != m_resetCount || !m_bgMgr) return;
  engine::Runtime* rt = engine::Runtime::Current();
  // Removes the background once it is covered, when the time is up, or at once when there is no
  // runtime to try again with.
  if (CoveredOrAlone(seed) || !rt || rt->UnscaledTime() >= giveUp) {
    m_bgMgr->RemoveBG(seed);
    return;
  }
  // Asks again later instead of looping, so the newer background can load and fade meanwhile. The
  // deadline and reset count are passed on unchanged, so a retry does not extend the wait or
  // outlive a Reset.
  rt->Invoke([this, seed, giveUp, resetCount] { PollRemoval(seed, giveUp, resetCount); }, 0,
             engine::Ref<engine::Component>(this));
}

void BackCanvasComponent::AddBGABRef(int seed, std::string_view abname) {
  if (m_bgMgr) m_bgMgr->AddBGABRef(seed, abname);
}
void BackCanvasComponent::AddBGLoader(int seed, AssetFileLoader* loader) {
  if (m_bgMgr) m_bgMgr->AddBGLoader(seed, loader);
}
void BackCanvasComponent::ReleaseAllBGLoader() {
  if (m_bgMgr) m_bgMgr->ReleaseAllBGLoader();
}
void BackCanvasComponent::FGSet(std::shared_ptr<engine::Texture> tex, std::uint32_t imgid, float alpha) {
  if (m_fgMgr) m_fgMgr->Execute(std::move(tex), imgid, alpha);
}
void BackCanvasComponent::FGSet(std::shared_ptr<engine::Texture> tex, int layer, std::uint32_t imgid, float alpha) {
  if (m_fgMgr) m_fgMgr->Execute(std::move(tex), layer, imgid, alpha);
}
void BackCanvasComponent::FGRemove() {
  if (m_fgMgr) m_fgMgr->Remove();
}
void BackCanvasComponent::AddFGFileLoader(AssetFileLoader* loader, std::string_view abname) {
  if (m_fgMgr) m_fgMgr->AddLoader(loader, abname);
}
void BackCanvasComponent::ItemSet(std::shared_ptr<engine::Texture> tex, float alpha, float posx, float posy,
                                  float width, float height, float layer) {
  if (m_itemMgr) m_itemMgr->Execute(std::move(tex), alpha, posx, posy, width, height, layer);
}
void BackCanvasComponent::ItemRemove() {
  if (!m_itemMgr) return;
  m_itemMgr->Remove();
  // The loaders are given back after the picture is gone, since the picture uses what they loaded.
  m_itemMgr->ReleaseAllItemLoader();
}
void BackCanvasComponent::ReleaseAllItemLoader() {
  if (m_itemMgr) m_itemMgr->ReleaseAllItemLoader();
}
void BackCanvasComponent::AddItemABName(std::string_view abname) {
  if (m_itemMgr) m_itemMgr->AddABName(abname);
}
void BackCanvasComponent::AddItemFileLoader(AssetFileLoader* loader) {
  if (m_itemMgr) m_itemMgr->AddItemLoader(loader);
}

engine::GameObject* BackCanvasComponent::GetLayer(int layer) const {
  return m_layerMgr ? m_layerMgr->GetLayer(layer) : nullptr;
}

void BackCanvasComponent::UpdateChildLayer(int child) {
  // A group already on top needs no move and no new record entry. Reset sets CurTopChild to -1 so
  // that this test does not stop the first call on a new stage.
  if (child == CurTopChild) return;
  CurTopChild = child;
  engine::GameObject* group = nullptr;
  switch (static_cast<ENUM_BACKCANVAS_CHILD>(child)) {
    case ENUM_BACKCANVAS_CHILD::BG: group = m_bgMgr ? m_bgMgr->BGTransf() : nullptr; break;
    case ENUM_BACKCANVAS_CHILD::FG: group = m_fgMgr ? m_fgMgr->FGTransf() : nullptr; break;
    case ENUM_BACKCANVAS_CHILD::LAYER: group = m_layerMgr ? m_layerMgr->BLTransf() : nullptr; break;
    default: break;
  }
  // Later siblings draw over earlier ones, so the last place is the top. A number without a group
  // moves nothing but is still remembered and recorded.
  if (group) group->SetAsLastSibling();
  const std::string text = engine::Format("layer:{0}", child);
  // The record keeps a single entry for the layer order: the first change adds it and later ones
  // overwrite it, so a replay brings up the last group chosen.
  if (StageRecord::Has(ENUM_SAVE_COMMAND::AdjustLayer)) StageRecord::Update(ENUM_SAVE_COMMAND::AdjustLayer, text);
  else StageRecord::Add(ENUM_SAVE_COMMAND::AdjustLayer, text);
}

}  // namespace avg
