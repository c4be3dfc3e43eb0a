/*
 * Passes script calls on to the canvas, the character manager or the cut-in manager, with the
 * arguments unchanged. The receiver is looked up in GameRegistry on each call, so no pointer is
 * carried from one call to the next and a replaced manager is picked up at once. Nothing is
 * returned or logged for a missing receiver, so a script cannot tell a dropped call from one that
 * ran.
 */
#include "src/stage/StageScriptCalls.h"

#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/characters/RoleManager.h"

namespace avg {

namespace {

// These three lookups can give null, so a new forwarding method has to test the result as the
// others do.
BackCanvasComponent* Canvas() { return GameRegistry::Get<BackCanvasComponent>(); }
RoleManager* Roles() { return GameRegistry::Get<RoleManager>(); }
CutInManager* CutIns() { return GameRegistry::Get<CutInManager>(); }

}  // namespace

void StageScriptCalls::BGCreate(std::string_view bgname, float time, std::string_view args) {
  if (auto* c = Canvas()) c->BGCreate(bgname, time, args);
}
void StageScriptCalls::BGDelete(float time, bool imme, float delaytime) {
  if (auto* c = Canvas()) c->BGDelete(time, imme, delaytime);
}
void StageScriptCalls::BGUnlock(std::string_view bgname) {
  if (auto* c = Canvas()) c->BGUnlock(bgname);
}
void StageScriptCalls::FGCreate(std::string_view fgname, float time) {
  if (auto* c = Canvas()) c->FGCreate(fgname, time);
}
// Passes the script's layer on; the overload without one leaves that choice to the canvas.
void StageScriptCalls::FGCreate(std::string_view fgname, float time, int layer) {
  if (auto* c = Canvas()) c->FGCreate(fgname, time, layer);
}
void StageScriptCalls::FGDelete(float time) {
  if (auto* c = Canvas()) c->FGDelete(time);
}
void StageScriptCalls::ItemCreate(std::string_view itemname, int layer, float time) {
  if (auto* c = Canvas()) c->ItemCreate(itemname, layer, time);
}
void StageScriptCalls::ItemDelete(float time) {
  if (auto* c = Canvas()) c->ItemDelete(time);
}
// Writes a flag on the item manager instead of calling a canvas method, so two things can be
// missing here: the canvas and its item manager.
void StageScriptCalls::SetItemShow(bool shown) {
  if (auto* c = Canvas())
    if (ItemManager* items = c->ItemMgr()) items->ItemShow = shown;
}

void StageScriptCalls::ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                                std::string_view camArgs) {
  if (auto* r = Roles()) r->ShowRole(rolestatename, pos, layer, from, speed, camArgs);
}
void StageScriptCalls::ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view camArgs) {
  if (auto* r = Roles()) r->ChangeRoleEmotion(rolestatename, layer, camArgs);
}
void StageScriptCalls::MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float delay) {
  if (auto* r = Roles()) r->MoveRole(statename, pos, speed, delay);
}
// Alpha and time are whole numbers here, unlike the float times of the neighbouring calls, and go
// on without conversion.
void StageScriptCalls::AlphaRole(std::string_view statename, int alpha, int time) {
  if (auto* r = Roles()) r->AlphaRole(statename, alpha, time);
}
void StageScriptCalls::RemoveRole(std::string_view rolestatename, float to, float speed) {
  if (auto* r = Roles()) r->RemoveRole(rolestatename, to, speed);
}
void StageScriptCalls::RemoveAllRole(float speed, float delay) {
  if (auto* r = Roles()) r->RemoveAllRole(speed, delay);
}

// In the cut-in calls c is the cut-in manager, not the canvas as in the picture calls above.
void StageScriptCalls::ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed,
                                 std::string_view camargs) {
  if (auto* c = CutIns()) c->ShowCutIn(cutinname, pos, layer, speed, camargs);
}
void StageScriptCalls::ChangeCutIn(std::string_view cutinname, int layer, std::string_view camargs) {
  if (auto* c = CutIns()) c->ChangeCutIn(cutinname, layer, camargs);
}
void StageScriptCalls::RemoveCutIn(std::string_view cutinname, float speed) {
  if (auto* c = CutIns()) c->RemoveCutIn(cutinname, speed);
}

}  // namespace avg
