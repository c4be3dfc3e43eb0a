#include "src/core/GameRegistry.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/core/GameFrameEntry.h"

namespace avg {

namespace {

std::size_t& SlotCount() {
  static std::size_t count = 0;
  return count;
}

engine::Ref<engine::Component>& OwnerRef() {
  static engine::Ref<engine::Component> owner;
  return owner;
}

// A runtime that ends with a main scene still up leaves nothing behind.
[[maybe_unused]] const bool kEmptiedWithEachRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  GameRegistry::Clear();
});

}  // namespace

// The slots are the class numbers; they stay for the program, only their
// contents are run state.
std::vector<GameRegistry::Entry>& GameRegistry::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::size_t GameRegistry::NextSlot() { return SlotCount()++; }

void* GameRegistry::Find(std::size_t slot) {
  std::vector<Entry>& entries = Entries();
  if (slot >= entries.size()) return nullptr;
  Entry& entry = entries[slot];
  switch (entry.kind) {
    case Kind::None:
      return nullptr;
    case Kind::Plain:
      break;
    case Kind::Identity:
      if (!engine::HandleTable::Alive(entry.handleSlot, entry.handleGeneration)) return nullptr;
      break;
    case Kind::Module: {
      // The list is walked again only once it has changed.
      const std::uint64_t version = GameFrameEntry::ListVersion();
      if (entry.foundAt == version) break;
      if (!GameFrameEntry::Has(entry.module, *entry.moduleType)) return nullptr;
      entry.foundAt = version;
      break;
    }
  }
  return const_cast<void*>(entry.object);
}

void GameRegistry::Store(std::size_t slot, const Entry& entry) {
  std::vector<Entry>& entries = Entries();
  // Grows to every number handed out so far: storing slot 4 when seven classes have numbers gives
  // seven entries, the unused ones of kind None.
  if (slot >= entries.size()) entries.resize(SlotCount());
  entries[slot] = entry;
}

void GameRegistry::Remove(std::size_t slot, const void* object) {
  std::vector<Entry>& entries = Entries();
  // The pointer must match, so an old object going away late cannot take off the one that replaced
  // it.
  if (slot < entries.size() && entries[slot].object == object) entries[slot] = Entry{};
}

engine::Component* GameRegistry::Owner() { return OwnerRef().Get(); }

void GameRegistry::Open(engine::Component& owner) { OwnerRef() = &owner; }

void GameRegistry::Close(const engine::Component& owner) {
  // An owner that is no longer the current one changes nothing, which keeps the entries of its
  // successor.
  if (OwnerRef().Get() == &owner) Clear();
}

void GameRegistry::Clear() {
  OwnerRef() = nullptr;
  for (Entry& entry : Entries()) entry = Entry{};
}

}  // namespace avg
