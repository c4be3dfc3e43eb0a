#pragma once
// Tween id 0: moves a character to a goal position over the command's time.
// The goal is the command's x and y, shifted by its camera arguments (the
// show command's slide-in carries them, a plain move none), plus the
// character's state offset and its character-camera offset. The shifted x
// and y become the record's position and its stage-state entry: written
// when the move starts (so a save taken during the move rebuilds the
// character where it is going) and again when it ends. In the skip modes it
// stands at the goal at once.
//
// A move for a name without a record on stage is logged and ends at once,
// and draws no object from the pool.
#include <string_view>

#include "src/stage/tweens/BaseTween.h"
#include "src/stage/characters/RoleEmoArgs.h"

namespace avg {

class RoleManager;
class RolePoolSystem;

// What the character tweens share: the character model, its pool and the
// stage-state entry, all from the running game (null or nothing without one).
struct RoleTweenStage {
  static RoleManager* Roles();
  static RolePoolSystem* Pool();
  // The character's record, or null.
  static RoleEmoArgsPtr Record(std::string_view name);
  // The object of a character with a record (drawn from the pool on first
  // use); null without a record, so no name conjures up an object.
  static engine::GameObject* Object(std::string_view name);
  // Writes the record text into the stage-state entry and hands the record
  // back to the model, when it is still the character's record (a removal
  // may have ended first).
  static void Keep(std::string_view name, const RoleEmoArgsPtr& record);
};

class RolePosTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

  // The size factor of a "size" camera argument: 1 when empty, "DEF_SIZE"
  // or no integer, else the integer / 100.
  static float SizeFactor(std::string_view size);
  // The x shift of a "posx" camera argument: 0 when empty, "POS_X" or no
  // integer, else n x -1280 / 960.
  static float ShiftX(std::string_view posx);
  // The y shift of a "posy" camera argument for a character at y with its
  // state offset and size factor: 0 when empty, "POS_Y" or no integer, else
  // n x 720 / 544, cut so the character's foot stays within the stage's
  // extra height (size x (658 + 360) - 360 - offsetY).
  static float ShiftY(std::string_view posy, float size, float y, float offsetY);

  // The record's position the move goes to (x and y with the camera shifts).
  float GoalX() const { return _x; }
  float GoalY() const { return _y; }

 private:
  void Write() const;

  RoleEmoArgsPtr _record;
  float _x = 0, _y = 0;
};

}  // namespace avg
