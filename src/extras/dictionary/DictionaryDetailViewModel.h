#pragma once
// The detail panel of the glossary screen: the opened entry's title, text
// and picture over the list, with a back button that hides it. Its backdrop
// takes the taps that would otherwise reach the list behind it.
#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/dictionary/DictionaryData.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

namespace avg {

class AssetFileLoader;

class DictionaryDetailViewModel {
 public:
  // Binds the panel's children "Title", "Contents", "Pic", "mask" and "back".
  explicit DictionaryDetailViewModel(engine::GameObject* panel);
  // Shows the record's texts and starts the load of its picture; the loader
  // is handed back (null when none was made).
  AssetFileLoader* SetData(const UIDictionaryDetailViewData& data);

  engine::GameObject* Transf() const { return m_Transf.Get(); }
  engine::Text* TitleText() const { return m_TitleText.Get(); }
  engine::Text* ContentText() const { return m_ContentText.Get(); }
  engine::RawImage* Picture() const { return m_Image.Get(); }

 private:
  engine::Ref<engine::GameObject> m_Transf;
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Text> m_ContentText;
  engine::Ref<engine::RawImage> m_Image;
  engine::Ref<engine::Button> m_BtnMask;
  engine::Ref<engine::Button> m_BtnBack;
  PictureRequests m_requests;
};

}  // namespace avg
