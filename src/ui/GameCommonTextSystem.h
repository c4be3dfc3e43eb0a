#pragma once
// Common texts and the shared confirm dialog.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "src/ui/ENUM_COMMON_TEXTTYPE.h"

namespace avg {

// The player's answer (true = yes) and the data given with the question.
using OnCommonUIConfirm = std::function<void(bool result, const std::any& data)>;
// Fills a common text with the caller's data before it is shown.
using OnConvertCommonText = std::function<std::string(const std::string& commontext, const std::any& data)>;

class GameCommonTextSystem {
 public:
  // Reads the common-text table (nothing while no table is loaded).
  void Init();
  // The text, or "" when there is none (also before Init).
  std::string GetCommonText(ENUM_COMMON_TEXTTYPE type) const;
  // Opens the confirm dialog with the text of `type`; every argument but the
  // type may be empty.
  void ShowCommonUI(ENUM_COMMON_TEXTTYPE type, std::any convertData = {}, OnConvertCommonText convert = nullptr,
                    OnCommonUIConfirm handle = nullptr, std::any confirmData = {});
  // Delivers the dialog's answer to the pending handler, once.
  void OnCommonUIConfirmCallback(bool result);

 private:
  // Texts by id, with the stored "|" already turned into line breaks.
  std::map<ENUM_COMMON_TEXTTYPE, std::string> _commonTextDic;
  // Handed back with the pending answer.
  std::any confirmData;
  // The pending answer's handler; at most one question waits at a time.
  OnCommonUIConfirm _confirmHandle;
};

}  // namespace avg
