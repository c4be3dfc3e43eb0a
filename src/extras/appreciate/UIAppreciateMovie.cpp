/*
 * Fills a scrolling list with one cell per movie and plays a movie when its cell is tapped.
 * Display passes the view data to RefreshView, which instantiates the cells and gives each a pair
 * of handlers that raise and lower the mask. A tap raises the mask, then hands the path and the
 * lowering handler to GameMovie; a tap on the mask asks GameMovie to stop. Icons arrive through
 * callbacks that hold Refs to the widgets.
 */
#include "src/extras/appreciate/UIAppreciateMovie.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/ExtrasSound.h"
#include "src/story/movie/GameMovie.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIAppreciateMovie] The template has no \"{0}\"",
                           .missingPart = "[UIAppreciateMovie] \"{0}\" lacks the part the form needs"};
constexpr const char* kIconBundle = "image/ui/appreciate/movie/icon";

// Ownership of the loader passes to UIComponent under this form's type, or ends here with a
// release when no UIComponent is registered.
void Register(AssetFileLoader* loader) {
  if (!loader) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UIAppreciateMovie>(loader);
  else loader->Release();
}

}  // namespace

// The button and the picture are two components of the same child, "icon". Both handlers are kept
// for the cell's lifetime, and the click binding captures this, so the model must not move after
// construction.
AppreciateSingleMovieModel::AppreciateSingleMovieModel(engine::GameObject* cell, std::function<void()> start,
                                                       std::function<void()> end)
    : m_transf(cell), m_MovieStartHandle(std::move(start)), m_MovieEndHandle(std::move(end)) {
  constexpr FormParts parts{.missingChild = "[AppreciateSingleMovieModel] The cell has no \"{0}\""};
  m_BtnClick = engine::Ref<engine::Button>(parts.Part<engine::Button>(cell, "icon"));
  m_Icon = engine::Ref<engine::Image>(parts.Part<engine::Image>(cell, "icon"));
  // Only the Image component is disabled, not its object, because the object also carries the
  // button. The picture is enabled once its sprite has loaded.
  if (engine::Image* icon = m_Icon.Get()) icon->SetEnabled(false);
  BindWithSound(m_BtnClick.Get(), [this] { OnBtnClick(); });
}

void AppreciateSingleMovieModel::SetData(const AppreciateMovieSingleData& data) {
  engine::Ref<engine::Image> icon = m_Icon;
  Register(LoadPicture(kIconBundle, data.IconName, m_iconRequests, "AppreciateSingleMovieModel",
                       [icon](std::shared_ptr<engine::Texture> texture) {
                         engine::Image* img = icon.Get();
                         if (!img || !texture) return;
                         SetWholeSprite(img, texture);
                         img->SetEnabled(true);
                       }));
  m_Moviepath = data.MoviePath;
  // A locked movie keeps its normal icon and gets no pressed picture, so the second load is
  // skipped.
  if (!data.IsUnlock) return;
  engine::Ref<engine::Button> btn = m_BtnClick;
  Register(LoadPicture(kIconBundle, data.IconPressName, m_pressRequests, "AppreciateSingleMovieModel",
                       [btn](std::shared_ptr<engine::Texture> texture) {
                         engine::Button* b = btn.Get();
                         if (!b || !texture) return;
                         // Only the pressed state is filled in; the other states keep their
                         // defaults, and the normal look comes from the Image itself.
                         engine::SpriteState states;
                         states.pressed = engine::Sprite::Whole(texture);
                         b->SetSprites(states);
                       }));
}

void AppreciateSingleMovieModel::OnBtnClick() {
  // The path is empty until SetData has run, and also for entries without a movie; such a tap does
  // nothing.
  if (m_Moviepath.empty()) return;
  GameMovie* movie = GameRegistry::Get<GameMovie>();
  // Checked before the start handler runs. Otherwise the mask would go up with no player to call
  // the end handler that lowers it.
  if (!movie) {
    Log::Error("[AppreciateSingleMovieModel] No movie player to play {0}", m_Moviepath);
    return;
  }
  // The mask goes up before playback is requested. In the reverse order, a movie that ended at
  // once would lower the mask first and then leave it raised.
  if (m_MovieStartHandle) m_MovieStartHandle();
  movie->PlayMovie(m_Moviepath, m_MovieEndHandle, 0);
}

void UIAppreciateMovie::Collect() {
  BaseUIForm::Collect();
  engine::GameObject* root = transform();
  if (!root) return;
  m_BtnBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Back"));
  m_BtnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Mask"));
  BindWithSound(m_BtnBack.Get(), [this] { OnBtnReturnClick(); });
  if (engine::Button* mask = m_BtnMask.Get()) {
    // Bound as a plain listener, unlike the back button, which goes through BindWithSound.
    mask->OnClick().AddListener([this] { OnMovieMaskClick(); });
    // The mask stays inactive until a movie starts, since it would otherwise take the taps meant
    // for the list.
    mask->Owner().SetActive(false);
  }
  m_MovieNumText = engine::Ref<engine::Text>(kParts.Part<engine::Text>(root, "RedImage/Number"));
  scrollParent = engine::Ref<engine::GameObject>(kParts.Child(root, "MovieIconList/Content"));
  itemPre = engine::Ref<engine::GameObject>(kParts.Child(root, "item"));
  if (engine::GameObject* item = itemPre.Get()) item->SetActive(false);
  m_cells.clear();
}

void UIAppreciateMovie::Display() {
  BaseUIForm::Display();
  RefreshView(std::any_cast<UIAppreciateMovieViewData>(&data));
  // The channel is silenced only at the title; opened elsewhere, the form leaves the running music
  // alone.
  if (AtTitle()) StopMusic();
}

void UIAppreciateMovie::Hiding() {
  BaseUIForm::Hiding();
  PlayMusic(kTitleMusic);
}

void UIAppreciateMovie::RefreshView(const UIAppreciateMovieViewData* view) {
  // Missing or differently typed view data arrives here as null and, like an empty movie list,
  // adds no cells.
  if (!view || view->MovieDataList.empty()) return;
  engine::GameObject* prefab = itemPre.Get();
  engine::GameObject* parent = scrollParent.Get();
  if (!prefab || !parent) return;
  // The end handler goes to the movie player and may run after this form is
  // gone, so the handlers hold the mask, not the form.
  engine::Ref<engine::Button> mask = m_BtnMask;
  // Captures the Ref by value, so each handler built from it carries its own copy and does nothing
  // once the mask is gone.
  auto show = [mask](bool on) {
    if (engine::Button* m = mask.Get()) m->Owner().SetActive(on);
  };
  for (const AppreciateMovieSingleData& entry : view->MovieDataList) {
    engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
    copy->SetActive(true);
    copy->SetLocalScale({1, 1, 1});
    auto model = std::make_unique<AppreciateSingleMovieModel>(
        copy, [show] { show(true); }, [show] { show(false); });
    model->SetData(entry);
    // The form owns the models. Moving the unique_ptr into the vector leaves the model's address
    // unchanged, which its click binding relies on.
    m_cells.push_back(std::move(model));
  }
}

void UIAppreciateMovie::OnBtnReturnClick() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UIAppreciateMovie>();
}

void UIAppreciateMovie::OnMovieStartEvent() {
  if (engine::Button* mask = m_BtnMask.Get()) mask->Owner().SetActive(true);
}

void UIAppreciateMovie::OnMovieEndEvent() {
  if (engine::Button* mask = m_BtnMask.Get()) mask->Owner().SetActive(false);
}

void UIAppreciateMovie::OnMovieMaskClick() {
  // The mask isn't lowered here; that is left to the end handler that was passed to PlayMovie.
  if (GameMovie* movie = GameRegistry::Get<GameMovie>()) movie->StopMovie();
}

}  // namespace avg
