/*
 * Turns the main record into bytes and back: a section count, then each section as its name
 * followed by its content. Write emits the sections in the order of m_WriteDataArrayList; Read
 * finds each name through SectionOf and switches on the result. The content layouts are not
 * described in the file itself, so a change to a block or helper on the writing side needs the
 * same change on the reading side. Damage found on the way ends the read with GameDataReadError.
 */
#include "src/state/GameMainData.h"

#include <cstring>
#include <string_view>

#include "engine/core/Format.h"

namespace avg {

namespace {

void WriteSummary(GameDataWriter& w, const GameSaveShowData& s) {
  w.WriteString(s.Date);
  w.WriteString(s.ChapterName);
  w.WriteInt32(s.Index);
  // Both arms are views because mixing const char* and std::string would make the whole expression
  // a std::string and copy the text.
  w.WriteString(s.ShowText.empty() ? std::string_view(GameMainData::kEmptyShowText) : std::string_view(s.ShowText));
  w.WriteString(s.FileName);
}

GameSaveShowData ReadSummary(GameDataReader& r) {
  GameSaveShowData s;
  s.Date = r.ReadString();
  s.ChapterName = r.ReadString();
  s.Index = r.ReadInt32();
  s.ShowText = r.ReadString();
  if (s.ShowText == GameMainData::kEmptyShowText) s.ShowText.clear();
  s.FileName = r.ReadString();
  return s;
}

void WriteIds(GameDataWriter& w, const std::vector<std::uint32_t>& ids) {
  w.WriteCount(ids.size());
  for (std::uint32_t id : ids) w.WriteUInt32(id);
}

void ReadIds(GameDataReader& r, std::vector<std::uint32_t>& ids) {
  // Each id takes 4 bytes, the least size per entry that the count is checked against. The ids are
  // appended, so entries already in the list stay.
  const std::size_t n = r.ReadCount(4);
  ids.reserve(ids.size() + n);
  for (std::size_t i = 0; i < n; ++i) ids.push_back(r.ReadUInt32());
}

// The enumerators follow the order of m_WriteDataArrayList, since SectionOf casts an index
// straight to a Section: "Flag" sits at index 4 and Section::Flag is 4. A new section name needs
// its enumerator at the same position, before Unknown.
enum class Section { TextRead, TextState, Summaries, Selection, Flag, Setting, PlayerName, Unlock, Unknown };

Section SectionOf(const std::string& name) {
  for (std::size_t i = 0; i < GameMainData::m_WriteDataArrayList.size(); ++i)
    if (name == GameMainData::m_WriteDataArrayList[i]) return static_cast<Section>(i);
  return Section::Unknown;
}

}  // namespace

void GameMainData::Write(GameDataWriter& w) const {
  const std::size_t start = w.Bytes().size();
  // Asks for the last size plus an eighth and 1024 bytes, so the record can grow a little without
  // reallocating: after a write of 8000 bytes this is start + 10024, on the first write start +
  // 1024.
  w.Reserve(start + m_lastWriteSize + m_lastWriteSize / 8 + 1024);
  w.WriteInt32(static_cast<std::int32_t>(m_WriteDataArrayList.size()));

  w.WriteString(m_WriteDataArrayList[0]);
  w.WriteCount(TextReadDic.size());
  for (const auto& [key, index] : TextReadDic) {
    w.WriteString(key);
    w.WriteInt32(index);
  }

  w.WriteString(m_WriteDataArrayList[1]);
  w.WriteCount(TextStateDic.size());
  for (const auto& [key, read] : TextStateDic) {
    w.WriteString(key);
    w.WriteBool(read);
  }

  w.WriteString(m_WriteDataArrayList[2]);
  w.WriteInt32(GameSystemDefine::SAVEDATA_COUNT);
  for (const std::optional<GameSaveShowData>& slot : SaveDataNameList) {
    // An empty slot is stored as the bool alone. Every slot has one, so the position in the
    // section gives the slot index on reading.
    w.WriteBool(slot.has_value());
    if (slot) WriteSummary(w, *slot);
  }

  w.WriteString(m_WriteDataArrayList[3]);
  w.WriteCount(SelectionStateList.size());
  for (const std::string& key : SelectionStateList) w.WriteString(key);

  w.WriteString(m_WriteDataArrayList[4]);
  w.WriteCount(FlagDic.size());
  for (const auto& [name, value] : FlagDic) {
    w.WriteString(name);
    w.WriteInt32(value);
  }

  w.WriteString(m_WriteDataArrayList[5]);
  // The record is written even before the player has settings: a reader
  // then finds full volumes and a usable typing speed, never a short file.
  if (SettingData) SettingData->Write(w);
  else GameMenuSetting{}.Write(w);

  w.WriteString(m_WriteDataArrayList[6]);
  w.WriteString(PlayerName);

  w.WriteString(m_WriteDataArrayList[7]);
  WriteIds(w, UnlockMovieList);
  WriteIds(w, UnlockBgmList);
  WriteIds(w, UnlockCgList);
  WriteIds(w, UnlockDicList);
  WriteIds(w, UnlockDicNewList);
  // Bytes the writer held before this record are taken off, or the next reservation would count
  // them twice.
  m_lastWriteSize = w.Bytes().size() - start;
}

void GameMainData::Read(GameDataReader& r) {
  const std::int32_t count = r.ReadInt32();
  // The writer never writes a negative count: such a file is damaged, and
  // reading it as empty would pass over the backup.
  if (count < 0)
    throw GameDataReadError(engine::Format("section count {0} at byte 0 is negative", count), 0);
  // A section that is absent leaves its field as it was, and a count of 0 is accepted when nothing
  // follows it.
  for (std::int32_t i = 0; i < count; ++i) {
    // Taken before the name is read, so that the error for an unknown section points at the start
    // of its name.
    const std::size_t at = r.Position();
    const std::string name = r.ReadString();
    switch (SectionOf(name)) {
      case Section::TextRead: {
        const std::size_t n = r.ReadCount(5);  // an empty key and an int
        for (std::size_t k = 0; k < n; ++k) {
          std::string key = r.ReadString();
          // The writer walks a sorted map, so each key belongs at the end and the hint saves a
          // search; keys in another order still land in their right place.
          TextReadDic.insert_or_assign(TextReadDic.end(), std::move(key), r.ReadInt32());
        }
        break;
      }
      case Section::TextState: {
        // The smallest entry is the length byte of an empty key and one byte for the bool.
        const std::size_t n = r.ReadCount(2);
        for (std::size_t k = 0; k < n; ++k) {
          std::string key = r.ReadString();
          TextStateDic.insert_or_assign(TextStateDic.end(), std::move(key), r.ReadBool());
        }
        break;
      }
      case Section::Summaries: {
        const std::size_t countAt = r.Position();
        const std::int32_t slots = r.ReadInt32();
        if (slots != GameSystemDefine::SAVEDATA_COUNT)
          throw GameDataReadError(
              engine::Format("slot summaries at byte {0}: {1} entries announced, the game has {2} slots", countAt,
                             slots, GameSystemDefine::SAVEDATA_COUNT),
              countAt);
        for (int j = 0; j < GameSystemDefine::SAVEDATA_COUNT; ++j) {
          if (r.ReadBool())
            SaveDataNameList[static_cast<std::size_t>(j)] = ReadSummary(r);
          else
            SaveDataNameList[static_cast<std::size_t>(j)].reset();
        }
        break;
      }
      case Section::Selection: {
        const std::size_t n = r.ReadCount(1);
        SelectionStateList.reserve(SelectionStateList.size() + n);
        for (std::size_t k = 0; k < n; ++k) SelectionStateList.push_back(r.ReadString());
        break;
      }
      case Section::Flag: {
        const std::size_t n = r.ReadCount(5);
        for (std::size_t k = 0; k < n; ++k) {
          std::string key = r.ReadString();
          FlagDic.insert_or_assign(std::move(key), r.ReadInt32());
        }
        break;
      }
      case Section::Setting: {
        // Read into a local first: if the data breaks off midway, SettingData keeps its former
        // value instead of a half-filled record.
        GameMenuSetting setting;
        setting.Read(r);
        SettingData = std::move(setting);
        break;
      }
      case Section::PlayerName: PlayerName = r.ReadString(); break;
      case Section::Unlock:
        // Nothing in the file marks where one list ends and which comes next; only this order, the
        // same as in Write, tells the five apart.
        ReadIds(r, UnlockMovieList);
        ReadIds(r, UnlockBgmList);
        ReadIds(r, UnlockCgList);
        ReadIds(r, UnlockDicList);
        ReadIds(r, UnlockDicNewList);
        break;
      case Section::Unknown:
        throw GameDataReadError(
            engine::Format("section {0} at byte {1}: unknown name \"{2}\"; its length is not stored, so nothing "
                           "after it can be read",
                           i, at, name),
            at);
    }
  }
  if (!r.AtEnd())
    throw GameDataReadError(
        engine::Format("byte {0}: {1} bytes follow the last section", r.Position(), r.Remaining()), r.Position());
}

}  // namespace avg
