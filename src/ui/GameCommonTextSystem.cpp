#include "src/ui/GameCommonTextSystem.h"

#include <utility>

#include "engine/core/Format.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/UICommon.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

// Stored texts mark their line breaks with "|".
std::string WithLineBreaks(std::string text) {
  for (char& c : text)
    if (c == '|') c = '\n';
  return text;
}

}  // namespace

void GameCommonTextSystem::Init() {
  std::map<ENUM_COMMON_TEXTTYPE, std::string> texts;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (db) {
    T_DB<S_CommonText_DB>& table = db->CommonTextDB;
    table.ResetByOrder();
    while (const S_CommonText_DB* row = table.GetDataByOrder())
      texts[static_cast<ENUM_COMMON_TEXTTYPE>(row->Id)] = WithLineBreaks(row->Text.str());
  } else {
    Log::Plain::Error("GameCommonTextSystem: no data tables; every common text stays empty");
  }
  _commonTextDic = std::move(texts);
}

std::string GameCommonTextSystem::GetCommonText(ENUM_COMMON_TEXTTYPE type) const {
  auto it = _commonTextDic.find(type);
  return it == _commonTextDic.end() ? std::string() : it->second;
}

void GameCommonTextSystem::ShowCommonUI(ENUM_COMMON_TEXTTYPE type, std::any convertData, OnConvertCommonText convert,
                                        OnCommonUIConfirm handle, std::any confirmData_) {
  UICommonViewModel model;
  auto it = _commonTextDic.find(type);
  if (it != _commonTextDic.end()) model.Content = convert ? convert(it->second, convertData) : it->second;
  // The caller's data may bring line marks of its own.
  model.Content = WithLineBreaks(std::move(model.Content));
  // A newer question replaces a pending one, whose handler then never hears back.
  _confirmHandle = std::move(handle);
  confirmData = std::move(confirmData_);
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Plain::Error("GameCommonTextSystem: no form facade; the confirm dialog cannot open");
    return;
  }
  ui->ShowUIForms<UICommon>(std::move(model));
}

void GameCommonTextSystem::OnCommonUIConfirmCallback(bool result) {
  if (!_confirmHandle) return;
  // Taken out before the call: a handler that asks again sets a new pending
  // answer, which must survive the handler's return.
  OnCommonUIConfirm handle = std::move(_confirmHandle);
  std::any data = std::move(confirmData);
  _confirmHandle = nullptr;
  confirmData.reset();
  handle(result, data);
}

}  // namespace avg
