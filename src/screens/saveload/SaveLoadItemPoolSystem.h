#pragma once
// The pool of the save and load list's cells (pool type SaveLoadItem): set
// up from the form's cell template whenever the form shows, drawn on by the
// list's cell source, removed when the form hides. It keeps nothing of its
// own; the pool itself lives in the object pools, so a cell handed out is
// the pool's to take back.
//
// Created with the system manager; reached as
// GameRegistry::Get<SaveLoadItemPoolSystem>().
#include <memory>

namespace engine {
class GameObject;
class ScrollCellSource;
}  // namespace engine

namespace avg {

class SaveLoadItemPoolSystem {
 public:
  // (Re)creates the pool with `itemTemplate` as its cell; false, logged,
  // without object pools or template.
  bool InitPool(engine::GameObject* itemTemplate) const;
  // Whether the pool is set up now.
  bool IsReady() const;
  // The list's cell source over this pool: cells at unit scale, parked in
  // the pool when the list gives them back.
  std::shared_ptr<engine::ScrollCellSource> CellSource() const;
  // The pool goes, with every cell parked in it.
  void RemovePool() const;
};

}  // namespace avg
