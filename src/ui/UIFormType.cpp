/*
 * Gives a layer's enumerator spelled out as a view of a string literal, valid for the whole run; a
 * value outside the enumerators gives an empty view.
 */
#include "src/ui/UIFormType.h"

namespace avg {

std::string_view UIFormTypeName(UIFormType type) {
  switch (type) {
    case UIFormType::Cache: return "Cache";
    case UIFormType::Effect: return "Effect";
    case UIFormType::Normal: return "Normal";
    case UIFormType::QuickMenu: return "QuickMenu";
    case UIFormType::Menu: return "Menu";
    case UIFormType::Fixed: return "Fixed";
    case UIFormType::PopUp: return "PopUp";
    case UIFormType::Mask: return "Mask";
    case UIFormType::Count: return "Count";
  }
  return "";
}

}  // namespace avg
