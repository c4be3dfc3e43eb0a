/*
 * Shows the save or load list and manages what its cells depend on while it is visible: the cell
 * template, the pool and the icon lookup. Collect finds the parts and prepares the template once,
 * Display passes the page data to Refresh, and Refresh sets up the pool and fills the list. Hiding
 * undoes this in turn, so each showing starts with a new pool. The icon lookup is shared through
 * the save and load system, and cells stay unfilled while it is unset.
 */
#include "src/screens/saveload/UISaveLoad.h"

#include <any>
#include <array>
#include <memory>
#include <utility>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/ScrollCellSource.h"
#include "engine/core/GameObject.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/screens/saveload/SaveLoadItem.h"
#include "src/screens/saveload/SaveLoadItemPoolSystem.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/saveload/SaveLoadViewModel.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// The icon images of the chapters, by key.
constexpr std::array<const char*, 14> kIconKeys{"1", "2", "3", "4",  "5",  "6",  "7",
                                                "8", "9", "10", "11", "12", "99", "new"};

SaveLoadSystem* System() {
  return GameRegistry::Get<SaveLoadSystem>();
}

SaveLoadItemPoolSystem* ItemPool() { return GameRegistry::Get<SaveLoadItemPoolSystem>(); }

constexpr FormParts kParts{.missingChild = "[UISaveLoad] The template has no \"{0}\"",
                           .missingPart = "[UISaveLoad] \"{0}\" lacks the part the form needs"};

}  // namespace

// Answered from the process running at the time of the call: over the title the form hides the
// others, over the story it does not. Without a running process it counts as not at the title.
UIFormShowMode UISaveLoad::GetFormShowMode() const {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  const bool atTitle = current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
  return atTitle ? UIFormShowMode::HideOther : UIFormShowMode::Normal;
}

void UISaveLoad::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  // The list reaches a cell through the "ScrollCellIndex" message, so the handler is registered
  // before any refill. Awake registers too; the repeat does nothing.
  SaveLoadItem::RegisterMessages();
  engine::GameObject* root = transform();
  if (!root) return;
  m_LoadTextTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "LoadText"));
  m_SaveTextTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "SaveText"));
  m_ScrollView = engine::Ref<engine::RecyclingScrollView>(kParts.Part<engine::RecyclingScrollView>(root, "ScrollList"));
  m_ScrollBar = engine::Ref<engine::GameObject>(kParts.Child(root, "ScrollList/Scrollbar Vertical"));
  m_itemPre = engine::Ref<engine::GameObject>(kParts.Child(root, "ScrollList/item"));
  BtnReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "back"));
  BtnBG = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "bg"));
  for (const char* key : kIconKeys) {
    const std::string path = std::string("ItemIconGroup/") + key;
    // A key whose image is not found is left out of the map. GetImgSpriteByName then gives null
    // for it, and the cell turns its icon off.
    if (engine::Image* icon = kParts.Part<engine::Image>(root, path)) m_ItemIconGroup[key] = engine::Ref<engine::Image>(icon);
  }
  if (engine::GameObject* item = m_itemPre.Get()) {
    // The template stays hidden; its copies are the cells.
    item->SetActive(false);
    // The component is put on the template so that every copy carries it, together with the
    // DataType that Refresh sets.
    if (!item->GetComponent<SaveLoadItem>()) item->AddComponent<SaveLoadItem>();
  }
  if (engine::Button* back = BtnReturn.Get()) {
    ButtonSoundEffect* sound = back->Owner().GetComponent<ButtonSoundEffect>();
    if (!sound) sound = back->Owner().AddComponent<ButtonSoundEffect>();
    sound->AddBtnClick([] {
      if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UISaveLoad>();
    });
  }
  // Taps beside the list land here and do nothing.
  if (engine::Button* bg = BtnBG.Get()) bg->OnClick().AddListener([] {});
  AttachIcons();
}

void UISaveLoad::AttachIcons() {
  SaveLoadSystem* system = System();
  if (!system) return;
  // The form lives as long as its object, and the system drops the lookup
  // when the form hides, so the lookup may hold the form itself.
  system->ConvertIconFunc = [this](std::string_view name) { return GetImgSpriteByName(name); };
}

void UISaveLoad::Display() {
  BaseUIForm::Display();
  // Hiding clears the lookup, so a form shown again without a new Collect has to set it again.
  // This comes before Refresh, because a cell told its index without a lookup returns unfilled.
  if (SaveLoadSystem* system = System(); system && !system->ConvertIconFunc) AttachIcons();
  // Page data of another type, or none, leaves the list as it is.
  if (const auto* view = std::any_cast<SaveLoadViewModel>(&data)) Refresh(*view);
}

void UISaveLoad::Redisplay() { BaseUIForm::Redisplay(); }

void UISaveLoad::Refresh(const SaveLoadViewModel& viewdata) {
  m_viewType = viewdata.ViewType;
  if (engine::GameObject* title = m_LoadTextTransf.Get()) title->SetActive(viewdata.ViewType == 1);
  if (engine::GameObject* title = m_SaveTextTransf.Get()) title->SetActive(viewdata.ViewType == 0);
  // Set on the template before the pool is made from it, because copies take their DataType from
  // there. Set later, load cells could come out as save cells, and a click would write to the slot
  // instead of loading it.
  if (engine::GameObject* item = m_itemPre.Get())
    if (SaveLoadItem* cell = item->GetComponent<SaveLoadItem>()) cell->DataType = viewdata.ViewType;

  SaveLoadItemPoolSystem* cells = ItemPool();
  engine::RecyclingScrollView* list = m_ScrollView.Get();
  // The cells of the last showing go back before the pool is set up again.
  if (list) list->ClearCells();
  // False also when the template was not found in Collect; the list then takes the empty branch
  // below.
  const bool pooled = cells && cells->InitPool(m_itemPre.Get());
  if (!cells) Log::Error("[UISaveLoad] No cell pool; the list stays empty");

  if (viewdata.MaxDataCount > 0 && list && pooled) {
    if (engine::GameObject* bar = m_ScrollBar.Get()) bar->SetActive(true);
    // The refill asks for cells at once, starting with entry 0, so the count and the cell source
    // have to be in place before it.
    list->SetTotalCount(viewdata.MaxDataCount);
    engine::InstallCellSource(*list, cells->CellSource());
    list->RefillCells(0);
    return;
  }
  // Without this the list would keep the count of its previous showing and could ask for cells
  // that have no pool behind them.
  if (list) list->SetTotalCount(0);
  if (engine::GameObject* bar = m_ScrollBar.Get()) bar->SetActive(false);
  // With no slot filled, OpenLoadView passes a count of 0 and the player is asked whether to close
  // the screen. The save screen lists empty slots too, so it has no such question.
  if (viewdata.ViewType == 1)
    if (SaveLoadSystem* system = System()) system->ShowLoadViewNoDataTip();
}

void UISaveLoad::Hiding() {
  BaseUIForm::Hiding();
  // The shown cells are given back first, so the pool disposes of them too.
  if (engine::RecyclingScrollView* list = m_ScrollView.Get()) list->ClearCells();
  if (SaveLoadItemPoolSystem* cells = ItemPool()) cells->RemovePool();
  // Cleared last, once the cells are gone. From here on a cell that is told an index keeps its old
  // contents, since ScrollCellIndex needs the lookup.
  if (SaveLoadSystem* system = System()) system->ConvertIconFunc = nullptr;
}

// The name is a record's IconName, taken from the chapter table. An unknown name, an image that no
// longer exists and an image without a sprite all give null, which the cell treats alike.
std::shared_ptr<engine::Sprite> UISaveLoad::GetImgSpriteByName(std::string_view name) const {
  auto it = m_ItemIconGroup.find(name);
  if (it == m_ItemIconGroup.end()) return nullptr;
  const engine::Image* image = it->second.Get();
  return image ? image->GetSprite() : nullptr;
}

}  // namespace avg
