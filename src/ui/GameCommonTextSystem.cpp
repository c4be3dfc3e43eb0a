#include "src/ui/GameCommonTextSystem.h"

namespace avg {

void GameCommonTextSystem::Init() {}
std::string GameCommonTextSystem::GetCommonText(ENUM_COMMON_TEXTTYPE) const { return {}; }
void GameCommonTextSystem::ShowCommonUI(ENUM_COMMON_TEXTTYPE, std::any, OnConvertCommonText, OnCommonUIConfirm,
                                        std::any) {}
void GameCommonTextSystem::OnCommonUIConfirmCallback(bool) {}

}  // namespace avg
