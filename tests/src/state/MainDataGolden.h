#pragma once
// A small main data file written out byte by byte, and the record it holds.
// The file and the record are kept side by side so the tests can check that
// the writer produces exactly these bytes and the reader gives back exactly
// this record, and so damaged copies can be cut at known places.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "src/state/GameMainData.h"

namespace statetest {

using Bytes = std::vector<std::uint8_t>;

struct GoldenFile {
  Bytes bytes;
  // Where each section (its name string) starts, in file order; the last
  // entry is the end of the file.
  std::vector<std::size_t> sectionStarts;
  // Inside the 200-byte function key, for a cut in the middle of a string.
  std::size_t midString = 0;
  // The first section's element count (m_TextReadDic's n).
  std::size_t firstCount = 0;
  // The summary section's slot count.
  std::size_t slotCount = 0;
  // The first byte of the name "Flag".
  std::size_t flagName = 0;
};

inline void Put(Bytes& b, std::initializer_list<int> raw) {
  for (int v : raw) b.push_back(static_cast<std::uint8_t>(v));
}
inline void PutText(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }
// A float's four bytes as the writer stores them (little-endian IEEE single).
inline void PutFloat(Bytes& b, float f) {
  const auto u = std::bit_cast<std::uint32_t>(f);
  Put(b, {static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF),
          static_cast<int>(u >> 24)});
}

inline std::string LongKey() { return std::string(200, 'k'); }

inline GoldenFile Golden() {
  GoldenFile g;
  Bytes& b = g.bytes;
  Put(b, {0x08, 0x00, 0x00, 0x00});  // eight sections

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0D});
  PutText(b, "m_TextReadDic");
  g.firstCount = b.size();
  Put(b, {0x02, 0x00, 0x00, 0x00});
  Put(b, {0x00});                    // the empty key: one byte 00
  Put(b, {0x05, 0x00, 0x00, 0x00});  // 5
  Put(b, {0xC8, 0x01});              // 200 bytes: C8 01
  g.midString = b.size() + 100;
  PutText(b, LongKey());
  Put(b, {0xFF, 0xFF, 0xFF, 0xFF});  // -1

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0E});
  PutText(b, "m_TextStateDic");
  Put(b, {0x01, 0x00, 0x00, 0x00});
  Put(b, {0x0E});
  PutText(b, "prologue_start");
  Put(b, {0x01});

  g.sectionStarts.push_back(b.size());
  Put(b, {0x10});
  PutText(b, "SaveDataNameList");
  g.slotCount = b.size();
  Put(b, {0x64, 0x00, 0x00, 0x00});  // 100 slots
  for (int slot = 0; slot < 100; ++slot) {
    if (slot == 0) {
      Put(b, {0x01});
      Put(b, {0x0D});
      PutText(b, "2019/3/7 9:05");
      Put(b, {0x03});
      PutText(b, "Ch1");
      Put(b, {0x00, 0x00, 0x00, 0x00});
      Put(b, {0x08});
      PutText(b, "ShowText");  // an empty show text
      Put(b, {0x01});
      PutText(b, "0");
    } else if (slot == 41) {
      Put(b, {0x01});
      Put(b, {0x00});
      Put(b, {0x00});
      Put(b, {0x29, 0x00, 0x00, 0x00});
      Put(b, {0x02});
      PutText(b, "Hi");
      Put(b, {0x02});
      PutText(b, "41");
    } else if (slot == 99) {
      Put(b, {0x01});
      Put(b, {0x0F});
      PutText(b, "2026/12/28 0:00");
      Put(b, {0x00});
      Put(b, {0x63, 0x00, 0x00, 0x00});
      Put(b, {0x08});
      PutText(b, "ShowText");
      Put(b, {0x02});
      PutText(b, "99");
    } else {
      Put(b, {0x00});  // empty slot
    }
  }

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0D});
  PutText(b, "GameSelection");
  Put(b, {0x01, 0x00, 0x00, 0x00});
  Put(b, {0x12});
  PutText(b, "prologue_start_0_1");

  g.sectionStarts.push_back(b.size());
  g.flagName = b.size() + 1;
  Put(b, {0x04});
  PutText(b, "Flag");
  Put(b, {0x02, 0x00, 0x00, 0x00});
  Put(b, {0x01});
  PutText(b, "a");
  Put(b, {0x01, 0x00, 0x00, 0x00});
  Put(b, {0x01});
  PutText(b, "b");
  Put(b, {0xFE, 0xFF, 0xFF, 0xFF});  // -2

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0B});
  PutText(b, "SettingData");
  Put(b, {0x00, 0x01});              // isForce, isRead
  Put(b, {0x00, 0x00, 0xA0, 0x42});  // DialogAlpha 80
  Put(b, {0x00, 0x00, 0xF0, 0x41});  // TextSpeed 30
  Put(b, {0x00, 0x00, 0x00, 0x40});  // ReadModeSpeed 2
  Put(b, {0x01});                    // isPauseByReadMode
  Put(b, {0x00, 0x00, 0x80, 0x3F});  // ForceModeSpeed 1
  Put(b, {0x00});                    // isPauseByForceMode
  Put(b, {0x00, 0x00, 0x00, 0x3F});  // AutoModeSpeed 0.5
  Put(b, {0x01, 0x01, 0x00});        // isPauseByAutoMode, isQuickMenuShow, isFeelingEffectShow
  for (int item = 1; item <= 34; ++item) {
    if (item == 1 || item == 34)
      Put(b, {0x00, 0x00, 0x00, 0x3F});  // 0.5
    else if (item == 5)
      Put(b, {0x00, 0x00, 0x00, 0x00});  // voices off
    else
      Put(b, {0x00, 0x00, 0x80, 0x3F});  // 1.0, also for the items the record lacks
  }

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0A});
  PutText(b, "PlayerName");
  Put(b, {0x00});  // no name

  g.sectionStarts.push_back(b.size());
  Put(b, {0x0A});
  PutText(b, "UnlockData");
  Put(b, {0x01, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00});                          // movies: 13
  Put(b, {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00});  // music: 1, 3
  Put(b, {0x00, 0x00, 0x00, 0x00});                                                  // pictures: none
  Put(b, {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});                          // opened: 2^32-1
  Put(b, {0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00});                          // new: 8
  g.sectionStarts.push_back(b.size());
  return g;
}

// The record the golden file holds, built in code. Its settings lack most
// volume items (the writer fills them with 1.0).
inline avg::GameMainData GoldenRecord() {
  using Item = avg::ENUM_VOICESETTING_ITEM;
  avg::GameMainData d;
  d.TextReadDic[""] = 5;
  d.TextReadDic[LongKey()] = -1;
  d.TextStateDic["prologue_start"] = true;
  avg::GameSaveShowData first;
  first.Date = "2019/3/7 9:05";
  first.ChapterName = "Ch1";
  first.Index = 0;
  first.FileName = "0";
  d.SaveDataNameList[0] = first;
  avg::GameSaveShowData middle;
  middle.Index = 41;
  middle.ShowText = "Hi";
  middle.FileName = "41";
  d.SaveDataNameList[41] = middle;
  avg::GameSaveShowData last;
  last.Date = "2026/12/28 0:00";
  last.Index = 99;
  last.FileName = "99";
  d.SaveDataNameList[99] = last;
  d.SelectionStateList = {"prologue_start_0_1"};
  d.FlagDic = {{"a", 1}, {"b", -2}};
  avg::GameMenuSetting s;
  s.isForce = false;
  s.isRead = true;
  s.DialogAlpha = 80;
  s.TextSpeed = 30;
  s.ReadModeSpeed = 2;
  s.isPauseByReadMode = true;
  s.ForceModeSpeed = 1;
  s.isPauseByForceMode = false;
  s.AutoModeSpeed = 0.5f;
  s.isPauseByAutoMode = true;
  s.isQuickMenuShow = true;
  s.isFeelingEffectShow = false;
  s.VolDic = {{Item::BGMVol, 0.5f}, {Item::VoiceState, 0.0f}, {Item::OtherVol, 0.5f}};
  d.SettingData = s;
  d.UnlockMovieList = {13};
  d.UnlockBgmList = {1, 3};
  d.UnlockDicList = {0xFFFFFFFFu};
  d.UnlockDicNewList = {8};
  return d;
}

inline Bytes WriteRecord(const avg::GameMainData& d) {
  avg::GameDataWriter w;
  d.Write(w);
  return w.TakeBytes();
}

inline avg::GameMainData ReadRecord(const Bytes& bytes) {
  avg::GameMainData d;
  avg::GameDataReader r(bytes);
  d.Read(r);
  return d;
}

}  // namespace statetest
