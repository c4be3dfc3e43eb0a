#pragma once
// The running game's managers and systems, one of each class, looked up by
// class: GameRegistry::Get<TalkSystem>(). The top of the game (src/frame)
// fills it as it creates them, so a lower folder reaches what it needs by
// naming only that class, never the classes that create and own it.
//
// Get gives null when nothing of that class is registered, and also once the
// registered object is gone: a scene object or component (anything a
// engine::Ref can hold) reads null once destroyed, a frame module once the
// module frame has disposed it. Plain objects (the systems the system
// manager owns, the data-table store) are taken off by their owner before
// they go.
//
// The registry belongs to the running game: its owner (the main scene's
// game entry) opens it as it comes to life and closes it, emptying it, as it
// goes; the main scene's end and the runtime's end empty it once more, so a
// second main scene starts with nothing registered. Main thread only.
//
// Each class gets a slot number on its first use, so a lookup is a vector
// read; the numbers are handed out by this library, so every library that
// uses the registry (static or shared) agrees on them.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "src/core/GameModule.h"

namespace avg {

class GameRegistry {
 public:
  // The registered T, or null.
  template <typename T>
  static T* Get() {
    return static_cast<T*>(Find(SlotOf<T>()));
  }

  // Registers `object` as the T (replacing the one before); null takes the
  // T off. Needs T complete, to tell scene objects and modules apart.
  template <typename T>
  static void Register(T* object) {
    Entry entry;
    if (object) {
      entry.object = object;
      if constexpr (std::is_base_of_v<engine::Identity, T>) {
        const engine::Identity* identity = object;
        entry.kind = Kind::Identity;
        entry.handleSlot = identity->HandleSlot();
        entry.handleGeneration = identity->HandleGeneration();
      } else if constexpr (std::is_base_of_v<GameModule, T>) {
        entry.kind = Kind::Module;
        entry.module = object;
        entry.moduleType = &typeid(T);
      } else {
        entry.kind = Kind::Plain;
      }
    }
    Store(SlotOf<T>(), entry);
  }
  // Takes `object` off as the T, if it is the one registered.
  template <typename T>
  static void Unregister(const T* object) {
    Remove(SlotOf<T>(), object);
  }

  // The component that owns the registry now; null before it opens it, once
  // it closed it, and once it is destroyed.
  static engine::Component* Owner();
  static void Open(engine::Component& owner);
  // Empties the registry when `owner` is the one that opened it.
  static void Close(const engine::Component& owner);
  // Empties the registry and forgets its owner (the end of the main scene or
  // of the run).
  static void Clear();

 private:
  enum class Kind : std::uint8_t { None, Plain, Identity, Module };
  struct Entry {
    const void* object = nullptr;
    Kind kind = Kind::None;
    std::uint32_t handleSlot = 0;
    std::uint32_t handleGeneration = 0;
    const GameModule* module = nullptr;
    const std::type_info* moduleType = nullptr;
    // The module list's version at which the module was last found in it.
    std::uint64_t foundAt = 0;
  };

  // One number per class, the same in every library that asks.
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  static std::size_t NextSlot();
  static std::vector<Entry>& Entries();
  // The object in the slot while it lives, else null.
  static void* Find(std::size_t slot);
  static void Store(std::size_t slot, const Entry& entry);
  static void Remove(std::size_t slot, const void* object);
};

}  // namespace avg
