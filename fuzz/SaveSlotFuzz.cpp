// libFuzzer entry: bytes read as a save slot file. A damaged file must end
// in the reader's own exception; what reads must write and read back to the
// same bytes, and its stage list must plan a replay without trouble. Any
// overrun, undefined behaviour or other exception stops the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "src/stage/StageActions.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameSaveData.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/StoryActions.h"

// The replay table as the game's wiring fills it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  avg::RegisterStorySaveReplays();
  avg::RegisterStageSaveReplays();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avg::GameSaveData record;
  avg::GameDataReader reader(std::span<const std::uint8_t>(data, size));
  try {
    record.Read(reader);
  } catch (const avg::GameDataReadError&) {
    return 0;
  }
  record.IsLoadable();
  if (record.NodeData) avg::PlanSaveCommandReplay(record.NodeData->CommandList);
  avg::GameDataWriter writer;
  record.Write(writer);
  const std::vector<std::uint8_t> once(writer.Bytes().begin(), writer.Bytes().end());
  avg::GameSaveData again;
  avg::GameDataReader second(once);
  again.Read(second);  // a file the writer made always reads
  avg::GameDataWriter rewriter;
  again.Write(rewriter);
  if (!std::equal(once.begin(), once.end(), rewriter.Bytes().begin(), rewriter.Bytes().end())) std::abort();
  return 0;
}
