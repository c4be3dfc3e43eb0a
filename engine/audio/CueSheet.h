#pragma once
// A cue sheet added to the AudioSystem under a name: loading until its bank
// is read and decoded on a later frame, then either its bank or a failure.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBank.h"

namespace engine {

class CueSheet {
 public:
  const std::string& Name() const { return name_; }
  bool IsLoading() const { return loading_; }
  // Done and without a bank: the data was missing or not a bank (logged), or
  // the sheet was removed before it loaded.
  bool Failed() const { return !loading_ && !bank_; }
  const std::shared_ptr<AudioBank>& Bank() const { return bank_; }

 private:
  friend class AudioSystem;

  std::string name_;
  bool loading_ = true;
  std::shared_ptr<AudioBank> bank_;
  std::vector<std::uint8_t> bytes_;  // until loaded, when added from bytes
  std::string path_;                 // until loaded, when added from a file
};

}  // namespace engine
