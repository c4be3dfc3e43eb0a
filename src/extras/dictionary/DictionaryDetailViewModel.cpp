/*
 * Binds the detail panel's parts and fills them from one entry record. SetData writes the texts at
 * once, while the picture follows when its load answers. It does not activate the panel, so
 * showing it is up to the caller; the back button only deactivates it.
 */
#include "src/extras/dictionary/DictionaryDetailViewModel.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/extras/dictionary/DictionaryIcon.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {
constexpr FormParts kParts{.missingChild = "[UICiDian] The detail panel has no \"{0}\"",
                           .missingPart = "[UICiDian] The detail panel's \"{0}\" lacks the part the form needs"};
}  // namespace

// With no panel every reference stays empty. The back handler captures `this`, so the object must
// not move once it is built.
DictionaryDetailViewModel::DictionaryDetailViewModel(engine::GameObject* panel) : m_Transf(panel) {
  if (!panel) return;
  m_TitleText = engine::Ref<engine::Text>(kParts.Part<engine::Text>(panel, "Title"));
  m_ContentText = engine::Ref<engine::Text>(kParts.Part<engine::Text>(panel, "Contents"));
  m_Image = engine::Ref<engine::RawImage>(kParts.Part<engine::RawImage>(panel, "Pic"));
  m_BtnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(panel, "mask"));
  m_BtnBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(panel, "back"));
  // The backdrop only keeps taps off the list.
  if (engine::Button* mask = m_BtnMask.Get()) mask->OnClick().AddListener([] {});
  BindWithSound(m_BtnBack.Get(), [this] {
    if (engine::GameObject* p = m_Transf.Get()) p->SetActive(false);
  });
}

AssetFileLoader* DictionaryDetailViewModel::SetData(const UIDictionaryDetailViewData& data) {
  if (engine::Text* t = m_TitleText.Get()) t->SetText(data.Title);
  if (engine::Text* t = m_ContentText.Get()) t->SetText(data.Content);
  // The shared request counter lets a newer entry's load outdate an older one.
  return LoadDictionaryIcon(m_Image, data.PicID, m_requests);
}

}  // namespace avg
