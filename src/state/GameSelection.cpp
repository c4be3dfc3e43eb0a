#include "src/state/GameSelection.h"

namespace avg {

void GameSelection::Write(GameDataWriter& writer) const {
  writer.WriteCount(SelectionDic.size());
  for (const auto& [key, picked] : SelectionDic) {
    writer.WriteString(key);
    writer.WriteBool(picked);
  }
}

void GameSelection::Read(GameDataReader& reader) {
  const std::int32_t count = reader.ReadInt32();
  if (count <= 0) return;
  // At least two bytes an entry (an empty key and the bool): a damaged
  // count cannot make the reader loop far past the end.
  if (static_cast<std::size_t>(count) > reader.Remaining() / 2)
    throw GameDataReadError("selection count " + std::to_string(count) + " exceeds the bytes left",
                            reader.Position() - 4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string key = reader.ReadString();
    const bool picked = reader.ReadBool();
    SelectionDic.insert_or_assign(std::move(key), picked);
  }
}

}  // namespace avg
