/*
 * Puts a character on stage, or changes its face, from one record text. The constructor parses the
 * text, PreLoad queues and counts the two bundles, Prepare is repeated until both are ready and
 * then starts the picture loads, and Do places the character and stores its record. Loaders and
 * bundle counts belong to the command until both pictures are there; then they pass to
 * RoleManager, while a failed load gives them back. Create and UpdateUIImgAndResetPosition form a
 * second path, which works from a Lua table and its strip texts instead of the record.
 */
#include "src/stage/characters/ShowRoleExtAction.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/story/ScriptGrid.h"
#include "src/story/runner/AVGUtils.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

RoleManager* Roles() { return GameRegistry::Get<RoleManager>(); }

// A script value as the older path writes it into its texts: numbers in
// their shortest form, booleans as True/False, nil as nothing.
std::string ValueText(const engine::LuaValue& value) {
  switch (value.GetKind()) {
    case engine::LuaValue::Kind::Nil: return {};
    case engine::LuaValue::Kind::Boolean: return value.AsBool() ? "True" : "False";
    case engine::LuaValue::Kind::Integer:
    // Both kinds pass through float, so 3 and 3.0 give the same text.
    case engine::LuaValue::Kind::Number: return BGActionArgs::NumberText(static_cast<float>(value.AsNumber()));
    case engine::LuaValue::Kind::String: return value.AsString();
    case engine::LuaValue::Kind::Table: return "table";
    case engine::LuaValue::Kind::Function: return "function";
    case engine::LuaValue::Kind::Userdata: return "userdata";
  }
  return {};
}

engine::LuaValue Field(const engine::LuaTable& table, std::string_view key) {
  // A missing table or key gives an empty value instead of an error, so lookups can be chained
  // without tests in between.
  if (!table) return {};
  return table.Get<engine::LuaValue>(key).value_or(engine::LuaValue{});
}

engine::LuaTable TableField(const engine::LuaTable& table, std::string_view key) {
  const engine::LuaValue value = Field(table, key);
  return value.GetKind() == engine::LuaValue::Kind::Table ? value.AsTable() : engine::LuaTable{};
}

// The x and y of a position table as texts; "0" for a missing one.
std::pair<std::string, std::string> PosTexts(const engine::LuaTable& pos) {
  const engine::LuaValue x = Field(pos, "x"), y = Field(pos, "y");
  return {x.IsNil() ? "0" : ValueText(x), y.IsNil() ? "0" : ValueText(y)};
}

// One strip's text from the animation arguments: its start, frame size and
// place under `prefix`, its frame count for the expression ("3" unless the
// "frames" table names "<expression>.<prefix>") and its play direction (a
// mouth plays forwards when an "orders" list leaves the expression out).
std::string StripText(const engine::LuaTable& anim, const std::string& prefix, const std::string& emotion) {
  std::string frames = "3";
  if (engine::LuaTable table = TableField(anim, "frames")) {
    const auto entries = table.As<std::map<std::string, engine::LuaValue>>().value_or(
        std::map<std::string, engine::LuaValue>{});
    for (const auto& [key, value] : entries) {
      const std::size_t dot = key.find('.');
      if (dot == std::string::npos) continue;
      const std::string_view part2 = std::string_view(key).substr(dot + 1);
      // For expression "smile" and prefix "eye" the key "smile.eye" matches, and so does
      // "smile.eye.2", since the second part is cut at its next dot. With several matches the last
      // in key order wins.
      if (key.substr(0, dot) == emotion && part2.substr(0, part2.find('.')) == prefix) frames = ValueText(value);
    }
  }
  // Eyes, and a mouth without an "orders" table, stay at True. A table that is present but empty
  // gives False.
  bool back = true;
  if (prefix == "mouth") {
    if (engine::LuaTable orders = TableField(anim, "orders")) {
      const auto list = orders.As<std::vector<engine::LuaValue>>().value_or(std::vector<engine::LuaValue>{});
      bool holds = false;
      for (const engine::LuaValue& v : list) holds = holds || ValueText(v) == emotion;
      back = holds;
    }
  }
  const auto [x, y] = PosTexts(TableField(anim, prefix + "Pos"));
  return engine::Format("startX:{0} startY:{1} fw:{2} fh:{3} x:{4} y:{5} frames:{6} back:{7}",
                        ValueText(Field(anim, prefix + "StartX")), ValueText(Field(anim, prefix + "StartY")),
                        ValueText(Field(anim, prefix + "Width")), ValueText(Field(anim, prefix + "Height")), x, y,
                        frames, back ? "True" : "False");
}

}  // namespace

ShowRoleExtAction::ShowRoleExtAction(std::string_view text) {
  args = std::string(text);
  // Created before any early return, so the record pointer is never null after construction. A
  // rejected text leaves it at its defaults with m_valid unset, and then Prepare completes at once
  // and Do places nothing.
  _RoleEmoArgs = std::make_shared<RoleEmoArgs>();
  if (text.empty()) return;  // an empty command
  std::string why;
  std::optional<RoleEmoArgs> parsed = RoleEmoArgs::Parse(text, &why);
  if (!parsed) {
    Log::Plain::Error(engine::Format("ShowRoleExtAction: malformed character record skipped ({0}): \"{1}\"", why, text));
    return;
  }
  if (parsed->RoleName.empty()) {
    Log::Plain::Error(engine::Format("ShowRoleExtAction: character record without a name skipped: \"{0}\"", text));
    return;
  }
  *_RoleEmoArgs = std::move(*parsed);
  m_valid = true;
  if (!_RoleEmoArgs->CamArgs.empty()) {
    const std::string& cam = _RoleEmoArgs->CamArgs;
    std::size_t start = 0;
    // "size:150 posx:96" gives two tokens. Doubled or trailing spaces give empty ones, which
    // ApplyCamArgs skips for want of a colon. The last cut sets start past the end, which ends the
    // loop.
    while (start <= cam.size()) {
      std::size_t cut = cam.find(' ', start);
      if (cut == std::string::npos) cut = cam.size();
      camArgsArr.push_back(cam.substr(start, cut - start));
      start = cut + 1;
    }
  }
  ActionLoadingState = LoadingState::NotLoading;
}

// The load callbacks share the alive flag and test it before they touch the command, so a picture
// that arrives after destruction is ignored.
ShowRoleExtAction::~ShowRoleExtAction() {
  *m_alive = false;
  // Torn down while its pictures were loading: the loads nobody took over go back.
  if (m_loaders) {
    if (m_loaders->first) m_loaders->first->Release();
    if (m_loaders->second) m_loaders->second->Release();
    m_loaders->first = m_loaders->second = nullptr;
  }
}

void ShowRoleExtAction::PreLoad() {
  if (!m_valid || m_preloaded) return;
  // Set first so that a second call, from Prepare for instance, does not count the bundles twice.
  m_preloaded = true;
  const RoleEmoArgs& r = *_RoleEmoArgs;
  if (GamePreloadAsyncSystem* queue = GameRegistry::Get<GamePreloadAsyncSystem>()) {
    if (!r.BodyABName.empty()) queue->AddPreLoadInfo(ENUM_RESTYPE::role, r.BodyABName);
    if (!r.FaceABName.empty()) queue->AddPreLoadInfo(ENUM_RESTYPE::role, r.FaceABName);
  }
  if (RoleManager* roles = Roles()) {
    // Counted before the loads begin: without this, removing another character that uses the same
    // bundle could bring its count to 0 and release it while this command still waits. When body
    // and face share a bundle it is counted twice, and GiveBackCounts lowers it twice.
    roles->AddCharaABRefCount(r.BodyABName);
    roles->AddCharaABRefCount(r.FaceABName);
    m_counted = true;
  }
}

void ShowRoleExtAction::GiveBackCounts() {
  // The flag lets the counts be returned once only, and not at all after RoleManager has taken
  // them over.
  if (!m_counted) return;
  m_counted = false;
  if (RoleManager* roles = Roles()) {
    roles->RemoveCharaABRefCount(_RoleEmoArgs->BodyABName);
    roles->RemoveCharaABRefCount(_RoleEmoArgs->FaceABName);
  }
}

// Polls without blocking: while a bundle is still loading it returns with the loading state
// unchanged and expects to be called again. Once the picture loads have started, further calls do
// nothing.
void ShowRoleExtAction::Prepare() {
  if (m_loadStarted) return;
  if (!m_valid) {
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  if (!m_preloaded) PreLoad();
  const RoleEmoArgs& r = *_RoleEmoArgs;
  bool waiting = false;
  std::string failed;
  for (const std::string* name : {&r.BodyABName, &r.FaceABName}) {
    if (name->empty()) {
      failed = "(no bundle name)";
      break;
    }
    AssetBundleLoader* bundle = BundleResourceFunc::GetABLoader(ENUM_RESTYPE::role, *name);
    if (!bundle && !BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::role, *name)) {
      // Nothing has started this bundle yet (the preload queue runs next
      // frame, or there is none): start it here, so the wait always ends.
      bundle = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::role, *name, nullptr);
    }
    if (!bundle) {
      failed = *name;
      break;
    }
    // Goes on to the other bundle instead of returning, so a failure there is reported at once
    // even while this one is still loading.
    if (!bundle->IsCompleted()) {
      waiting = true;
      continue;
    }
    // A loader that completed without an error but holds no bundle counts as failed too.
    if (bundle->IsError() || !bundle->Bundle()) {
      failed = *name;
      break;
    }
  }
  if (!failed.empty()) {
    Log::Plain::Error(engine::Format(
        "ShowRoleExtAction: the bundle \"{0}\" of character \"{1}\" did not load; the character is not shown", failed,
        r.RoleName));
    error = true;
    GiveBackCounts();
    ActionLoadingState = LoadingState::Complete;
    return;
  }
  if (waiting) return;
  StartLoads();
}

void ShowRoleExtAction::StartLoads() {
  m_loadStarted = true;
  // Set before the requests, because a load that answers inside its call can lead to Complete,
  // which a later assignment would overwrite.
  ActionLoadingState = LoadingState::Loading;
  const RoleEmoArgs& r = *_RoleEmoArgs;
  // Both loads are handed to the character model only when both pictures
  // are there; until then (and on failure) this command holds them.
  auto loaders = std::make_shared<std::pair<AssetFileLoader*, AssetFileLoader*>>(nullptr, nullptr);
  m_loaders = loaders;
  // Shared, since each callback holds its own copy of onLoad and both must advance one counter.
  auto finished = std::make_shared<int>(0);
  auto finish = [this, loaders]() {
    RoleManager* roles = Roles();
    const RoleEmoArgs& rec = *_RoleEmoArgs;
    // Success needs both pictures and a RoleManager to take them. With just one picture, both
    // loaders are released and the character is not shown.
    if (body && face && roles) {
      roles->AddCharaLoader(rec.RoleName, loaders->first);
      roles->AddCharaLoader(rec.RoleName, loaders->second);
      roles->AddCharaABName(rec.RoleName, rec.BodyABName);
      roles->AddCharaABName(rec.RoleName, rec.FaceABName);
      m_counted = false;  // the model's books own the counts now
    } else {
      error = true;
      if (loaders->first) loaders->first->Release();
      if (loaders->second) loaders->second->Release();
      GiveBackCounts();
    }
    // Keeps the destructor from releasing loads that were already handed over or released, and
    // stops a late answer from running finish again, because onLoad requires both pointers.
    loaders->first = loaders->second = nullptr;
    ActionLoadingState = LoadingState::Complete;
  };
  auto onLoad = [this, alive = m_alive, finished, loaders, finish](bool isBody, bool ok, const ResourceObject& res) {
    if (!*alive) return;
    // A load reported as good still fails here if its resource gives no texture.
    std::shared_ptr<engine::Texture> tex = ok ? res.Get<engine::Texture>() : nullptr;
    const RoleEmoArgs& rec = *_RoleEmoArgs;
    if (!tex)
      Log::Plain::Error(engine::Format("ShowRoleExtAction: the picture \"{0}\" of bundle \"{1}\" did not load",
                                       isBody ? rec.BodyPath : rec.FacePath,
                                       isBody ? rec.BodyABName : rec.FaceABName));
    (isBody ? body : face) = std::move(tex);
    ++loadcount;
    // A load may answer inside its call: finish once both loaders are known.
    if (++*finished == 2 && loaders->first && loaders->second) finish();
  };
  loaders->first = BundleResourceFunc::LoadChara(
      r.BodyABName, r.BodyPath, [onLoad](bool ok, const ResourceObject& res) { onLoad(true, ok, res); });
  loaders->second = BundleResourceFunc::LoadChara(
      r.FaceABName, r.FacePath, [onLoad](bool ok, const ResourceObject& res) { onLoad(false, ok, res); });
  if (!loaders->first || !loaders->second) {
    Log::Plain::Error(engine::Format("ShowRoleExtAction: the pictures of character \"{0}\" could not be requested",
                                     r.RoleName));
    // A loader that is null cannot be counted on to answer, so finish is called by hand. The
    // pictures are dropped first because the other load may already have delivered one, and finish
    // must take its failure branch.
    body.reset();
    face.reset();
    finish();
    return;
  }
  // When both loads answer inside their calls, the second answer finds loaders->second still null
  // and leaves finish to this line. If either answers later, the count is below 2 here and the
  // callback finishes.
  if (*finished == 2) finish();
}

// Applies the camera arguments to the record and to p, which comes in as the position with the
// state offset. The new shifts go out through t and v for the caller to add; p itself only loses
// the old ones. The return value is the scale.
float ShowRoleExtAction::ApplyCamArgs(engine::Vec3& p, float& t, float& v) {
  RoleEmoArgs& r = *_RoleEmoArgs;
  float s = 1;
  t = 0;
  v = 0;
  const float oldPermX = r.CamPermanentPosX;
  const float oldPermY = r.CamPermanentPosY;
  bool anyX = false, anyY = false;
  // Read from last to first, so the leftmost of a repeated key wins. The order also matters for
  // posy, which is limited by the size to its right: with no offset and base 0, "posy:544
  // size:150" keeps 720 under a limit of 1167, while "size:150 posy:544" is cut to 658.
  for (auto it = camArgsArr.rbegin(); it != camArgsArr.rend(); ++it) {
    const std::string& token = *it;
    const std::size_t colon = token.find(':');
    // A token must have exactly one colon; others are skipped.
    if (colon == std::string::npos || token.find(':', colon + 1) != std::string::npos) continue;
    const std::string_view key = std::string_view(token).substr(0, colon);
    const std::string_view value = std::string_view(token).substr(colon + 1);
    const std::optional<int> n = AVGUtils::ParseInt(value);
    if (key == "size") {
      if (value == "DEF_SIZE") s = 1;
      else if (n) s = static_cast<float>(*n) / 100.0f;
      r.Size = s;
    } else if (key == "posx") {
      if (value == "POS_X") t = 0;
      else if (n) t = -ScriptGrid::StageX(static_cast<float>(*n));
      // Set for "POS_X" as well: its zero shift must still replace the old one, which brings the
      // character back to its unshifted place.
      anyX = true;
    } else if (key == "posy") {
      if (value == "POS_Y") {
        v = 0;
      } else if (n) {
        v = ScriptGrid::StageY(static_cast<float>(*n));
        // The character may not be lifted further than its height allows at
        // the size read so far.
        const float limit = s * static_cast<float>(RoleManager::RoleExtraHeight + 360) - 360.0f - r.OffsetY;
        // Measured without the old shift, since the new one replaces it. With p.y 200 made up
        // wholly of an old shift of 200, base is 0 and a shift of 720 at size 1 is cut to 658;
        // measured from 200 it would be cut to 458.
        const float base = p.y - oldPermY;
        if (v + base > limit) v = limit - base;
      }
      anyY = true;
    } else if (key == "color") {
      if (value == "F_BLACK" || value == "0") r.CharaColor = engine::Color(0, 0, 0, 1);
      else if (value == "F_WHITE") r.CharaColor = engine::Color(1, 1, 1, 1);
    }
  }
  // The shift that wins replaces the one in force, which is taken out of the
  // position once: taking it out per token would leave the position and the
  // recorded shift apart when a text repeats a key.
  if (anyX) {
    // With p.x and the old shift both at -128, a "posx:48" gives t = -64: p.x becomes 0 here and
    // -64 once the caller adds t.
    p.x -= oldPermX;
    r.CamPermanentPosX = t;
  }
  if (anyY) {
    p.y -= oldPermY;
    r.CamPermanentPosY = v;
  }
  // The arguments now live in the position and the permanent shift. Left in the record they would
  // be applied again when the character is rebuilt from its text. The character-camera offset is
  // dropped as well, and the caller adds the zeroed values.
  r.CamArgs.clear();
  r.CamPosX = 0;
  r.CamPosY = 0;
  return s;
}

// Needs both pictures loaded, as it reads their sizes; Do checks that. Without a pool object or
// its RoleAnim it returns early and the record keeps the values from its text.
void ShowRoleExtAction::Place() {
  RoleEmoArgs& r = *_RoleEmoArgs;
  RolePoolSystem* pool = GameRegistry::Get<RolePoolSystem>();
  engine::GameObject* obj = pool ? pool->GetRoleObj(r.RoleName) : nullptr;
  if (!obj) return;
  obj->SetActive(true);
  RoleAnim* anim = RoleAnim::Of(obj);
  if (!anim) return;
  r.IndexInLayer = anim->CreateUIImg(r.Layer, r.ArgsType == ENUM_ROLEARGS_TYPE::ChangeEmotion, r.IndexInLayer);

  RoleManager* roles = Roles();
  std::string oldVoice;
  // For a character already on stage the stored record overrides the position, size and shifts of
  // the text, so a new face appears where the old one stood. During a move the stored position is
  // already the goal, so the character is placed there.
  if (RoleEmoArgsPtr old = roles ? roles->GetRoleArgs(r.RoleName) : nullptr) {
    r.PosX = old->PosX;
    r.PosY = old->PosY;
    r.Size = old->Size;
    r.CamPosX = old->CamPosX;
    r.CamPosY = old->CamPosY;
    r.CamPermanentPosX = old->CamPermanentPosX;
    r.CamPermanentPosY = old->CamPermanentPosY;
    oldVoice = old->RoleVoiceName;
  }
  engine::Vec3 p(r.PosX + r.OffsetX, r.PosY + r.OffsetY, 0);
  float s = r.Size;
  float t = 0, v = 0;
  if (!camArgsArr.empty()) s = ApplyCamArgs(p, t, v);
  p.x += t + r.CamPosX;
  p.y += v + r.CamPosY;
  // Takes out what placing adds, so that repeated placing does not drift. PosX 100 with OffsetX 20
  // and CamPosX 5 is placed at 125 and stored as 100 again. The permanent shift stays in: with
  // "posx:-96" and CamPosX cleared, the place is 248 and the stored PosX 228.
  r.PosX = p.x - r.OffsetX - r.CamPosX;
  r.PosY = p.y - r.OffsetY - r.CamPosY;

  if (!r.RoleVoiceName.empty()) {
    anim->SetRoleName(r.RoleVoiceName);
  } else if (!oldVoice.empty()) {
    // A text without a voice name inherits the previous one, under which the eye and mouth
    // animators are looked up.
    anim->SetRoleName(oldVoice);
    r.RoleVoiceName = oldVoice;
  }
  if (!anim->RoleName().empty()) {
    anim->InitBodyParentState(static_cast<float>(body->Width()), static_cast<float>(body->Height()));
    anim->InitEyeHoleState(r.EyeArgs.PosX, r.EyeArgs.PosY, r.EyeArgs.Width, r.EyeArgs.Height, r.EyeArgs.Edge);
    anim->InitMouthHoleState(r.MouthArgs.PosX, r.MouthArgs.PosY, r.MouthArgs.Width, r.MouthArgs.Height,
                             r.MouthArgs.Edge);
    // Eyes and mouth both take their frames from the face picture; their argument texts say where.
    anim->InitEyeState(face, r.EyeArgs.ToString());
    anim->InitMouthState(face, r.MouthArgs.ToString());
    anim->InitBodyState(body, "");
  }
  anim->ChangeRolePos(p.x, p.y, 0, false);
  anim->ChangeRoleScale(s, s, 0);
  m_placedAt = p;
  // Only an exact black is kept. Any other colour, the white of "F_WHITE" included, gives way to
  // the colour GetCharaColorByFlag returns.
  const bool black = r.CharaColor.r == 0 && r.CharaColor.g == 0 && r.CharaColor.b == 0;
  anim->ChangeRoleColor(black ? engine::Color(0, 0, 0, 1) : GameCommonFunc::GetCharaColorByFlag(), r.Alpha);
}

ActionState ShowRoleExtAction::GetState() const { return done ? ActionState::Complete : state; }

engine::Routine ShowRoleExtAction::Recover() {
  FadeinTime = 0;
  // Do places the character only if its pictures are already there, so loading has to be over
  // before this runs.
  Do();
  co_await engine::NextFrame{};
}

void ShowRoleExtAction::Create(const engine::LuaTable& table) {
  // Read first, like the expression below, because the strip texts are built from both.
  animArgs = TableField(table, "animArgs");
  bodyPath = ValueText(Field(table, "bodyPath"));
  facePath = ValueText(Field(table, "facePath"));
  emotion = ValueText(Field(table, "emot"));
  eyeFrame = Field(table, "eyeFrame").AsInteger(0);
  const engine::LuaTable rolePos = TableField(animArgs, "rolePos");
  rolePosx = static_cast<float>(Field(rolePos, "x").AsNumber(0));
  rolePosy = static_cast<float>(Field(rolePos, "y").AsNumber(0));
  const auto [fx, fy] = PosTexts(TableField(animArgs, "facePos"));
  // The face's fw is filled from eyeStartX; no width field of its own is read.
  faceArgs = engine::Format("fw:{0} x:{1} y:{2}", ValueText(Field(animArgs, "eyeStartX")), fx, fy);
  eyesArgs = StripText(animArgs, "eye", emotion);
  mouthArgs = StripText(animArgs, "mouth", emotion);
}

void ShowRoleExtAction::UpdateUIImgAndResetPosition() {
  RolePoolSystem* pool = GameRegistry::Get<RolePoolSystem>();
  // Asked first because GetRoleObj would otherwise draw a new object from the pool for a character
  // that is not on stage.
  if (!pool || !pool->isHasRoleObj(Name)) return;
  RoleAnim* anim = RoleAnim::Of(pool->GetRoleObj(Name));
  if (!anim) return;
  anim->ChangeRolePos(offx, offy, offz, true);
  anim->InitBodyState(body, "");
  anim->InitEyeState(face, eyesArgs);
  anim->InitMouthState(face, mouthArgs);
}

// Takes effect at the next UpdateUIImgAndResetPosition. The alpha is ignored and offz keeps its
// value.
void ShowRoleExtAction::UpdateArgs(float x, float y, float /*alpha*/) {
  offx = x;
  offy = y;
}

// Copies placement, scale and function type only; the pictures, strip texts and record remain this
// command's own.
void ShowRoleExtAction::UpdateAction(const ShowRoleExtAction& other) {
  offx = other.offx;
  offy = other.offy;
  offz = other.offz;
  Scale = other.Scale;
  FuncType = other.FuncType;
}

// Finds or builds the child and its animator, so repeated calls give the same one. Null comes back
// only for a null node.
RawImageAnim* ShowRoleExtAction::getChildAnim(engine::GameObject* node, std::string_view child) {
  if (!node) return nullptr;
  engine::GameObject* obj = node->FindChild(child);
  if (!obj) {
    obj = engine::GameObject::Create(std::string(child), node);
    obj->SetLocalPosition({0, 0, 0});
    obj->SetLocalScale({1, 1, 1});
  }
  RawImageAnim* anim = obj->GetComponent<RawImageAnim>();
  return anim ? anim : obj->AddComponent<RawImageAnim>();
}

// A nil value still gives its line break, so the parameters after it keep their line positions.
std::string ShowRoleExtAction::addParam(const engine::LuaValue& value) { return ValueText(value) + "\n"; }

void ShowRoleExtAction::Do() {
  Log::Plain::Debug(engine::Format("ShowRoleExtAction: Do ({0})", args));
  if (m_valid && !error && body && face) {
    // Must come before AddRoleArgs, which replaces the old record that Place reads its position
    // and voice name from.
    Place();
    // Place has used the type by now. The stored text has to describe a full show, because
    // rebuilding the stage from it starts without an earlier face to change.
    _RoleEmoArgs->ArgsType = ENUM_ROLEARGS_TYPE::ShowRole;
    if (RoleManager* roles = Roles()) roles->AddRoleArgs(_RoleEmoArgs);
  }
  // Reached even when nothing was placed, so a character that failed to load does not hold up the
  // commands after it.
  done = true;
  state = ActionState::Complete;
  ReportEnd();
  ActionLoadingState = LoadingState::NotLoading;
}

}  // namespace avg
