#pragma once
// Generation-checked identities and weak handles.
//
// Every scene object and component owns a slot in one table; the slot's
// generation changes when the owner dies, so an engine::Ref held anywhere
// reads empty from then on instead of dangling. Main thread only.
//
// The table is process-wide and belongs to the runs: a slot's generation
// never goes back, so a Ref held past its runtime reads empty and can never
// match an object of a later run. Each runtime trims the table as it ends
// (EndOfRun): when nothing that owns a slot is left alive, the slots are
// dropped and new ones start above every generation handed out so far.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class HandleTable {
 public:
  static std::uint32_t Acquire(std::uint32_t& generation);
  static void Release(std::uint32_t slot);
  static bool Alive(std::uint32_t slot, std::uint32_t generation) {
    return slot < gens_.size() && gens_[slot] == generation;
  }
  static std::size_t LiveCount();
  // Called by ~Runtime. Nothing happens while an owner is still alive (a
  // texture kept by the display, say): its slot keeps working.
  static void EndOfRun();

 private:
  static inline std::vector<std::uint32_t> gens_;
  static inline std::vector<std::uint32_t> free_;
  // Even; a slot made after a trim starts its generations above it.
  static inline std::uint32_t floor_ = 0;
};

// Base of everything a Ref can point at.
class Identity {
 public:
  Identity() { slot_ = HandleTable::Acquire(gen_); }
  Identity(const Identity&) : Identity() {}  // a copy is a new identity
  Identity& operator=(const Identity&) { return *this; }
  virtual ~Identity() { HandleTable::Release(slot_); }

  // Stable for the life of the owner, never reused while any Ref could match.
  std::uint64_t InstanceId() const { return (static_cast<std::uint64_t>(gen_) << 32) | slot_; }
  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return gen_; }

 private:
  std::uint32_t slot_;
  std::uint32_t gen_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  T* Get() const { return ptr_ && HandleTable::Alive(slot_, gen_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      const Identity* id = p;
      slot_ = id->HandleSlot();
      gen_ = id->HandleGeneration();
    } else {
      slot_ = gen_ = 0;
    }
  }
  // Same target, compared by identity (two empty handles are equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

}  // namespace engine
