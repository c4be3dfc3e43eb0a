#pragma once
// Ids of the rows of the common-text table ("uitextdata").
namespace avg {

enum class ENUM_COMMON_TEXTTYPE {
  SettingInitialize = 1,
  NameInputSameName = 2,
  NameInputConfirm = 3,
  NameInputReturnPrevious = 4,
  MarchingConfirm = 5,
  HistoryJumpConfirm = 6,
  GameReturnMainConfirm = 7,
  SaveCoverConfirm = 8,
  SaveText = 9,
  NoSaveInfoText = 10,
  ProtagonistDefaultName = 11,
  InputNameNotNull = 12,
  InputNameExceedLength = 13,
  InputNameHasIllegalCharacter = 14,
  MarchingUnlock = 15,
  FeelingUnlock = 16,
  Review = 17,
  FeelingUnlockByQox = 18,
  FeelingUnlockByTolv = 19,
  FeelingUnlockByWov = 20,
  FeelingUnlockByQirn = 21,
  FeelingUnlockByWesp = 22,
  CGUnlock = 23,
  ReturnTip = 25,
  LoadViewNoData = 26,
  // The SDK refused the login; the text is filled with the SDK's message.
  LoginFailed = 27,
  // A save slot that cannot be loaded (damaged, or no line to resume at).
  LoadFailed = 28,
  // A story stopped at an error in its script; filled with where it stopped.
  ScriptStopped = 29,
  // A save slot whose file could not be written; the slot keeps its earlier save.
  SaveFailed = 30,
  // The main data (progress, read state, settings) cannot be written.
  DataNotSaved = 31,
};

}  // namespace avg
