#pragma once
// The 24 table files with their row classes, in load order (the order of the
// start-up preload steps and of the loading bar). The table store loads them
// in this order and the table writer finds a file's columns here.
#include <string_view>

#include "src/assets/S_AppreciateCGType_DB.h"
#include "src/assets/S_AppreciateCG_DB.h"
#include "src/assets/S_AppreciateMovie_DB.h"
#include "src/assets/S_AppreciateMusic_DB.h"
#include "src/assets/S_CommonText_DB.h"
#include "src/assets/S_CutInResource_DB.h"
#include "src/assets/S_DictionaryHighLightText_DB.h"
#include "src/assets/S_DictionaryResource_DB.h"
#include "src/assets/S_DictionaryType_DB.h"
#include "src/assets/S_EffectResource_DB.h"
#include "src/assets/S_FeelingSelkRole_DB.h"
#include "src/assets/S_FeelingSelk_DB.h"
#include "src/assets/S_ImageResource_DB.h"
#include "src/assets/S_MarchingSelkChapterDetail_DB.h"
#include "src/assets/S_MarchingSelkChapter_DB.h"
#include "src/assets/S_MovieResource_DB.h"
#include "src/assets/S_RoleData_DB.h"
#include "src/assets/S_RoleEmotion_DB.h"
#include "src/assets/S_RoleState_DB.h"
#include "src/assets/S_SaveInfo_DB.h"
#include "src/assets/S_SelectRole_DB.h"
#include "src/assets/S_SettingDefault_DB.h"
#include "src/assets/S_SoundResource_DB.h"
#include "src/assets/S_VoiceResource_DB.h"

namespace avg {

inline constexpr int kTableFileCount = 24;

// Calls f.template operator()<Row>() for each table, in load order; the row
// class carries its file name (Row::TableFileName).
template <typename F>
void ForEachTableFile(F&& f) {
  f.template operator()<S_RoleData_DB>();
  f.template operator()<S_RoleState_DB>();
  f.template operator()<S_EffectResource_DB>();
  f.template operator()<S_RoleEmotion_DB>();
  f.template operator()<S_ImageResource_DB>();
  f.template operator()<S_SoundResource_DB>();
  f.template operator()<S_VoiceResource_DB>();
  f.template operator()<S_SelectRole_DB>();
  f.template operator()<S_DictionaryResource_DB>();
  f.template operator()<S_DictionaryType_DB>();
  f.template operator()<S_AppreciateMusic_DB>();
  f.template operator()<S_AppreciateMovie_DB>();
  f.template operator()<S_AppreciateCGType_DB>();
  f.template operator()<S_AppreciateCG_DB>();
  f.template operator()<S_SettingDefault_DB>();
  f.template operator()<S_MovieResource_DB>();
  f.template operator()<S_CutInResource_DB>();
  f.template operator()<S_CommonText_DB>();
  f.template operator()<S_DictionaryHighLightText_DB>();
  f.template operator()<S_FeelingSelk_DB>();
  f.template operator()<S_FeelingSelkRole_DB>();
  f.template operator()<S_MarchingSelkChapter_DB>();
  f.template operator()<S_MarchingSelkChapterDetail_DB>();
  f.template operator()<S_SaveInfo_DB>();
}

}  // namespace avg
