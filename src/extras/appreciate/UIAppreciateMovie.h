#pragma once
// The movie gallery's form: a row of movie cells, a full-screen tap area
// shown while a movie plays (a tap stops it) and back. The title music is
// silent while it is open at the title and starts again when it closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/appreciate/AppreciateMovieSystem.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace avg {

class AppreciateSingleMovieModel {
 public:
  AppreciateSingleMovieModel(engine::GameObject* cell, std::function<void()> start, std::function<void()> end);
  void SetData(const AppreciateMovieSingleData& data);
  void OnBtnClick();
  engine::GameObject* Transf() const { return m_transf.Get(); }
  engine::Image* Icon() const { return m_Icon.Get(); }
  engine::Button* Btn() const { return m_BtnClick.Get(); }

 private:
  engine::Ref<engine::GameObject> m_transf;
  std::string m_Moviepath;
  engine::Ref<engine::Button> m_BtnClick;
  engine::Ref<engine::Image> m_Icon;
  std::function<void()> m_MovieStartHandle;
  std::function<void()> m_MovieEndHandle;
  PictureRequests m_iconRequests;
  PictureRequests m_pressRequests;
};

class UIAppreciateMovie : public BaseUIForm {
 public:
  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    return std::vector<std::string>{"image/ui/appreciate/movie/icon"};
  }
  void Collect() override;
  void Display() override;
  void Hiding() override;

  void RefreshView(const UIAppreciateMovieViewData* view);
  void OnBtnReturnClick();
  void OnMovieStartEvent();
  void OnMovieEndEvent();
  void OnMovieMaskClick();

  const std::vector<std::unique_ptr<AppreciateSingleMovieModel>>& Cells() const { return m_cells; }
  engine::Button* MaskButton() const { return m_BtnMask.Get(); }

 private:
  engine::Ref<engine::Button> m_BtnBack;
  engine::Ref<engine::Button> m_BtnMask;
  engine::Ref<engine::Text> m_MovieNumText;
  engine::Ref<engine::GameObject> itemPre;
  engine::Ref<engine::GameObject> scrollParent;
  std::vector<std::unique_ptr<AppreciateSingleMovieModel>> m_cells;
};

}  // namespace avg
