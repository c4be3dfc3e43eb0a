#pragma once
// The phone's back key: acts on the form opened most recently (the top of
// the opened-name stack). By that form's key it asks the owning screen to go
// back its own way, ignores the key, or unloads the form.
#include <string_view>

namespace avg {

class UIReturnSystem {
 public:
  // What the back key does to a form, by its key.
  enum class Action {
    // "uimain": asks whether to quit.
    AskQuit,
    // The logo, the loading forms, the novel page: the key is ignored.
    Nothing,
    // "uisetting": the settings are saved and the screen closes.
    SaveSettings,
    // "uispeedmode": back to normal mode, then the return-to-title question.
    NormalModeThenReturnQuestion,
    // "uitalk" and the choice form "uimenuset": out of an automatic or skip
    // mode, then the return-to-title question.
    LeaveModeThenReturnQuestion,
    // "uicommon": the dialog closes and its waiting handler gets no.
    AnswerNo,
    // "uiselectrole": the role selection's back handler runs once.
    RoleSelectionBack,
    // "uiappreciatecg": the picture gallery releases its pictures and closes.
    ClosePictureGallery,
    // "uiappreciatemusic": the music stops and the music gallery closes.
    CloseMusicGallery,
    // "uinameinput": the name input asks whether to leave.
    LeaveNameInput,
    // "uimarchingselk": the chapter screen steps back one panel, or closes
    // from its first.
    ChapterScreenBack,
    // Any other key: the form is force-unloaded.
    ForceUnload,
  };

  // One press of the back key.
  void Return();

  // The action of `key`.
  static Action ActionOf(std::string_view key);

  bool IsClick = true;
};

}  // namespace avg
