/*
 * Holds the non-template helpers of KTool. Trim and SplitAny return views into the caller's text,
 * so that text must outlive them; Split and SplitToDict in the header build on both.
 */
#include "src/core/KTool.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Digest.h"
#include "engine/platform/File.h"

namespace avg {

void KTool::DestroyChildObjects(engine::GameObject* parent) {
  if (!parent) return;
  // Destroy alone leaves the child attached until the frame ends, so without the detaching the
  // count would never fall and the loop would not stop.
  while (parent->ChildCount() > 0) {
    engine::GameObject* child = parent->Child(0);
    child->SetParent(nullptr, false);  // off the parent now; destroyed at the end of the frame
    engine::GameObject::Destroy(child);
  }
}

bool KTool::HasWriteAccessToFolder(const std::string& folderPath) { return engine::File::TestWriteAccess(folderPath); }

std::string_view KTool::Trim(std::string_view text) {
  const char* space = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> KTool::SplitAny(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is a piece too: "a||b" gives "a", "" and "b", and an
      // empty text gives one empty piece.
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string KTool::MD5_16bit(std::string_view str) {
  // Text is hashed as UTF-16 little-endian code units, so keys match those
  // written by the platform's own string encoding.
  std::string utf16;
  utf16.reserve(str.size() * 2);
  auto unit = [&utf16](std::uint32_t u) {
    utf16.push_back(static_cast<char>(u & 0xFF));
    utf16.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  for (std::size_t i = 0; i < str.size();) {
    const auto c = static_cast<unsigned char>(str[i]);
    // A byte that starts no sequence, or one whose sequence is cut off by the end of the text,
    // becomes U+FFFD and uses up one byte.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < str.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(str[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < str.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(str[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(str[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < str.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(str[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(str[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(str[i + 3]) & 0x3Fu);
      len = 4;
    }
    if (cp >= 0x10000) {
      // Above 0xFFFF a character takes two units: 0x1F600 leaves 0xF600, which gives 0xD83D and
      // 0xDE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  const auto digest = engine::Md5(utf16);
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(16);
  for (int b = 4; b < 12; ++b) {
    out.push_back(kHex[digest[b] >> 4]);
    out.push_back(kHex[digest[b] & 0xF]);
  }
  return out;
}

}  // namespace avg
