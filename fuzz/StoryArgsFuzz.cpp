// libFuzzer entry: a story command's argument text ("name:A content:Hello
// world texttype:1") through every reader the commands use: the dictionary
// cut, the number and colour readers and the vector helpers. Bad tokens are
// logged and skipped; nothing may throw but the documented colour error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "src/story/AVGUtils.h"
#include "src/story/ActionBase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  using avg::AVGUtils;

  AVGUtils::StringDict dict = AVGUtils::str2dict(text);
  for (const auto& [key, value] : dict) {
    (void)AVGUtils::ParseInt(value);
    (void)AVGUtils::ParseFloat(value);
    (void)AVGUtils::IntValue(dict, key);
    if (auto c = AVGUtils::tryHex2color(value, 1.0f)) (void)AVGUtils::color2hex(*c);
    try {
      (void)AVGUtils::hex2color(value, 0.5f);
    } catch (const std::invalid_argument&) {
    }
  }
  (void)AVGUtils::dict2str(dict);

  AVGUtils::StringDict texts;
  AVGUtils::NumberDict numbers;
  AVGUtils::str2dict(text, &texts, &numbers);
  (void)AVGUtils::getVec2FromDict(numbers, "x y", 0, 0);
  (void)AVGUtils::getVec3FromDict(numbers, "x  z", 1, 2, 3);
  (void)AVGUtils::dict2str(numbers);

  avg::ActionBase action;
  (void)action.SetArgs(text);
  (void)AVGUtils::ParseInt(text);
  (void)AVGUtils::ParseFloat(text);
  return 0;
}
