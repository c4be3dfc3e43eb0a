// The older script form of the tween command (see TweenAction.h).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/tween/TweenManager.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/stage/masks/UIFadeMask.h"
#include "src/stage/masks/UISlideMask.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

// Each pair reads from:to. The layer, az and z keys all end in l, and the pairs run left to right,
// so "layer:5 z:3" leaves l at 3.
constexpr std::string_view kOlderMapping = "layer:l  alpha:a  color:c  rotate:r time:t  ax:x  ay:y  az:l  z:l";

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

bool TextIsTrue(const std::map<std::string, std::string>& sd, std::string_view key) {
  auto it = sd.find(std::string(key));
  if (it == sd.end()) return false;
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return v == "true";
}

// The ordered pairs of an argument text; the first occurrence of a key wins.
std::vector<std::pair<std::string, std::string>> OrderedPairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::string_view token : Words(text)) {
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos || token.find(':', colon + 1) != std::string_view::npos) continue;
    std::string key(token.substr(0, colon));
    // saveArgs relies on this rule: it puts the script's own values ahead of the measured ones, so
    // the script's survive.
    if (std::any_of(pairs.begin(), pairs.end(), [&key](const auto& p) { return p.first == key; })) continue;
    pairs.emplace_back(std::move(key), std::string(token.substr(colon + 1)));
  }
  return pairs;
}

std::string Joined(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) {
    if (!out.empty()) out += ' ';
    out += k + ":" + v;
  }
  return out;
}

// Sets the pivot and shifts the local position so that the object stays
// where it is on screen; z becomes the world z. `lossyX` scales the x shift,
// the local y scale the y shift.
void SetPivotInPlace(engine::GameObject* obj, engine::Vec2 pivot) {
  const engine::Vec2 old = obj->Pivot();
  const engine::Vec2 size = obj->RectSize();
  const engine::Vec3 lossy = obj->LossyScale();
  const engine::Vec3 local = obj->LocalPosition();
  const float worldZ = obj->Position().z;
  obj->SetPivot(pivot);
  // With width 100, scale 1 and the pivot going from 0.5 to 0, delta.x is 0.5 and the local x
  // drops by 50, which cancels the jump the new pivot would cause.
  const engine::Vec2 delta{old.x - pivot.x, old.y - pivot.y};
  obj->SetLocalPosition(
      {local.x - delta.x * size.x * lossy.x, local.y - delta.y * size.y * obj->LocalScale().y, worldZ});
}

// Half the screen's pixel size, in whole pixels.
engine::Vec2 HalfScreen() {
  return {static_cast<float>(engine::Screen::Width() / 2), static_cast<float>(engine::Screen::Height() / 2)};
}

// x / (scale * length), 0 where the divisor is 0 (an empty or flattened rect
// has no pivot to move).
float Over(float x, float scale, float length) {
  const float d = scale * length;
  return d == 0 ? 0 : x / d;
}

engine::Graphic* ColourTarget(engine::GameObject* obj) {
  if (!obj) return nullptr;
  if (auto* img = obj->GetComponent<engine::RawImage>()) return img;
  return obj->GetComponent<engine::Text>();
}

}  // namespace

// One map for all commands, keyed by target name. A bounce stores its resting position here, and a
// later command with stopBounce finds it under the same name.
std::map<std::string, engine::Vec3>& TweenAction::originPosDict() {
  static std::map<std::string, engine::Vec3> positions;
  return positions;
}

void TweenAction::ParseOlderKeys() {
  // Recover renames keys after the first read; without this guard setupArgs would read the text
  // again over the renamed keys.
  if (m_olderParsed) return;
  m_olderParsed = true;
  AVGUtils::str2dict(args, &sdict, &fdict);
}

// Jumps to the end of the command without playing it. The state is Complete before setupArgs runs,
// so tweenComplete sees no running command and does not call Finish.
engine::Routine TweenAction::Recover() {
  state = ActionState::Complete;
  ParseOlderKeys();
  // The renaming must come before setupArgs, which looks for x, a and t, not for ax, alpha and
  // time.
  mapingKeys(kOlderMapping);
  setupArgs(0);
  co_await engine::NextFrame{};
}

// Moves values to new keys. A number under the old key is taken before a text, a value already at
// the new key is overwritten, and absent keys are passed over.
void TweenAction::mapingKeys(std::string_view mapping) {
  for (std::string_view pair : Words(mapping)) {
    const std::size_t colon = pair.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string from(pair.substr(0, colon)), to(pair.substr(colon + 1));
    if (auto f = fdict.find(from); f != fdict.end()) {
      const float v = f->second;
      fdict.erase(f);
      fdict[to] = v;
    } else if (auto s = sdict.find(from); s != sdict.end()) {
      std::string v = std::move(s->second);
      sdict.erase(s);
      sdict[to] = std::move(v);
    }
  }
}

// Runs one counted step. Without time, apply sets the end value at once and start is not called;
// otherwise the tween reports to tweenComplete when it ends. The callback holds this, so the
// command must outlive its tweens.
void TweenAction::Go(float t, const std::function<engine::Tween(float)>& start, const std::function<void()>& apply) {
  ++runing;
  if (t <= 0) {
    apply();
    tweenComplete();
    return;
  }
  start(t).SetEase(m_ease).OnComplete([this] { tweenComplete(); });
}

// Finds the target, applies the instant settings, then starts a step of length t for each group of
// keys present. With t at 0, a later group reads the pose an earlier one has already set.
bool TweenAction::setupArgs(float t) {
  ParseOlderKeys();
  // Null means the key is missing, which differs from a written 0: "x:0" moves the object to 0, no
  // x leaves that axis alone.
  auto num = [this](std::string_view k) -> const float* {
    auto it = fdict.find(std::string(k));
    return it == fdict.end() ? nullptr : &it->second;
  };
  auto numOr = [&num](std::string_view k, float def) {
    const float* v = num(k);
    return v ? *v : def;
  };
  auto text = [this](std::string_view k) -> const std::string* {
    auto it = sdict.find(std::string(k));
    return it == sdict.end() ? nullptr : &it->second;
  };

  m_ease = engine::Ease::Default;
  if (const float* e = num("ease")) m_ease = engine::EaseFromNumber(static_cast<int>(*e));
  SetArgs(args, SaveCond::LatestAction, target);
  if (target.empty() || target == ClassName()) {
    if (const std::string* name = text("name")) target = *name;
  }
  if (text("saveIgnore") && TextIsTrue(sdict, "saveIgnore"))
    dirtyType = SaveCond::NotSave;
  else if (text("remove") && TextIsTrue(sdict, "remove"))
    dirtyType = SaveCond::Remove;

  engine::GameObject* obj = nullptr;
  if (target == "FadeMask") {
    if (UIFadeMask* mask = UIFadeMask::Instance()) obj = &mask->Owner();
  } else if (target == "SlideMask") {
    if (UISlideMask* mask = UISlideMask::Instance()) obj = &mask->Owner();
  } else {
    obj = ObjectManager::Get(target);
  }
  if (obj) obj->SetActive(true);
  tf = obj;
  if (!obj) {
    // Nothing to move: the command ends, its text as it was.
    Log::Error("TweenAction: no scene object \"{0}\" for \"{1}\"", target, args);
    // A count of 1 lets this tweenComplete reach 0 and close the command, so a missing object does
    // not hold it open.
    runing = 1;
    tweenComplete();
    return true;
  }

  // These values must be in place before the steps read their starting pose: "setX:100 x:300"
  // slides from 100 to 300.
  directlySetArgs();

  if (const float* l = num("l")) {
    const engine::Vec3 a = obj->AnchoredPosition3D();
    obj->SetAnchoredPosition3D({a.x, a.y, *l});
  }
  // An axis without a key takes its present value as its goal, so "x:50" alone moves nothing
  // vertically.
  if (num("x") || num("y")) {
    const engine::Vec3 a = obj->AnchoredPosition3D();
    const engine::Vec2 end{numOr("x", a.x), numOr("y", a.y)};
    Go(t, [obj, end](float d) { return engine::Tween::MoveAnchored(obj, end, d); },
       [obj, end] { obj->SetAnchoredPosition(end); });
  }
  if (num("gx") || num("gy")) {
    const engine::Vec3 p = obj->Position();
    const engine::Vec3 end{numOr("gx", p.x), numOr("gy", p.y), p.z};
    Go(t, [obj, end](float d) { return engine::Tween::Move(obj, end, d); }, [obj, end] { obj->SetPosition(end); });
  }
  if (num("lx") || num("ly")) {
    const engine::Vec3 p = obj->LocalPosition();
    const engine::Vec3 end{numOr("lx", p.x), numOr("ly", p.y), p.z};
    Go(t, [obj, end](float d) { return engine::Tween::MoveLocal(obj, end, d); },
       [obj, end] { obj->SetLocalPosition(end); });
  }
  if (num("offx") || num("offy")) {
    const engine::Vec3 by{numOr("offx", 0), numOr("offy", 0), 0};
    const engine::Vec3 p = obj->LocalPosition();
    Go(t, [obj, by](float d) { return engine::Tween::MoveLocalBy(obj, by, d); },
       [obj, by, p] { obj->SetLocalPosition({p.x + by.x, p.y + by.y, p.z}); });
  }
  if (const float* w = num("winPivot")) {
    // The number is a set of bits: 1 puts the pivot on the left screen edge, 2 right, 4 top, 8
    // bottom; 1 beats 2, 4 beats 8, and an axis without a bit gets 0.5. For a 1920 by 1080 picture
    // at scale 1 and position 0, pivot (0.5, 0.5), on a screen of that size, 5 is 1 + 4 and gives
    // (0, 1). A value other than 0 also makes tweenComplete call setPivotCenter.
    pivotType = static_cast<int>(std::lround(*w));
    const engine::Vec2 half = HalfScreen();
    const engine::Vec2 p = obj->Pivot();
    const engine::Vec2 size = obj->RectSize();
    const engine::Vec3 lossy = obj->LossyScale();
    const engine::Vec2 a = obj->AnchoredPosition();
    engine::Vec2 pivot{0.5f, 0.5f};
    if (pivotType & 1)
      pivot.x = p.x - Over(half.x + a.x, lossy.x, size.x);
    else if (pivotType & 2)
      pivot.x = p.x + Over(half.x - a.x, lossy.x, size.x);
    if (pivotType & 4)
      pivot.y = p.y + Over(half.y - a.y, lossy.y, size.y);
    else if (pivotType & 8)
      pivot.y = p.y - Over(half.y + a.y, lossy.y, size.y);
    SetPivotInPlace(obj, pivot);
  }
  if (num("pivotX") || num("pivotY")) {
    const engine::Vec2 p = obj->Pivot();
    const engine::Vec2 size = obj->RectSize();
    engine::Vec2 pivot = p;
    if (const float* x = num("pivotX")) pivot.x = size.x == 0 ? p.x : *x / size.x;
    // Both keys are lengths within the rect, x from the left and y from the top, hence the 1
    // minus: in a height of 200, "pivotY:50" gives 0.75. An empty rect keeps its pivot.
    if (const float* y = num("pivotY")) pivot.y = size.y == 0 ? p.y : 1 - *y / size.y;
    const engine::Vec3 before = obj->LocalPosition();
    SetPivotInPlace(obj, pivot);
    // The object then glides so that its new pivot ends where it stood.
    const engine::Vec3 end{before.x, before.y, obj->LocalPosition().z};
    Go(t, [obj, end](float d) { return engine::Tween::MoveLocal(obj, end, d); },
       [obj, end] { obj->SetLocalPosition(end); });
  }
  if (const float* s = num("scale")) {
    const engine::Vec3 end{*s, *s, 1};
    Go(t, [obj, end](float d) { return engine::Tween::Scale(obj, end, d); }, [obj, end] { obj->SetLocalScale(end); });
  }
  if (num("sx") || num("sy")) {
    const engine::Vec3 lossy = obj->LossyScale();
    // z 0 as the older form writes it would flatten nothing on a canvas,
    // but it is not what the picture had: z stays.
    const engine::Vec3 end{numOr("sx", lossy.x), numOr("sy", lossy.y), obj->LocalScale().z};
    Go(t, [obj, end](float d) { return engine::Tween::Scale(obj, end, d); }, [obj, end] { obj->SetLocalScale(end); });
  }
  if (const float* r = num("r")) {
    const engine::Vec3 end{0, 0, *r};
    Go(t, [obj, end](float d) { return engine::Tween::RotateLocal(obj, end, d); },
       [obj, end] { obj->SetLocalEuler(end); });
  }
  // Fades a figure made of layers: the child named "body" goes to the given alpha over t, and the
  // other child pictures follow a course chosen by that alpha.
  if (const float* body = num("bodyAlpha")) {
    const float alpha = *body;
    const float ratio = numOr("timeRatio", 0.28f);
    const float extra = numOr("timeExtra", 0.9f);
    for (std::size_t i = 0; i < obj->ChildCount(); ++i) {
      engine::GameObject* child = obj->Child(i);
      auto* img = child->GetComponent<engine::RawImage>();
      if (!img) continue;
      engine::Ref<engine::RawImage> ref(img);
      const auto setAlpha = [ref](float a) {
        if (engine::RawImage* r = ref.Get()) {
          engine::Color c = r->GetColor();
          c.a = a;
          r->SetColor(c);
        }
      };
      if (child->Name() == "body") {
        Go(t, [img, alpha](float d) { return engine::WidgetTweens::Fade(img, alpha, d); },
           [setAlpha, alpha] { setAlpha(alpha); });
      } else if (alpha > 0.9999f) {
        // The other layers (eyes, mouth) go out first and come back once
        // the body is nearly there, so the overlap never shows doubled.
        ++runing;
        const float out = ratio * t;
        // With the defaults 0.28 and 0.9, t = 1 gives 0.28 out and (0.72 + 0.9) * 1 = 1.62 back; t
        // = 0.5 gives 0.14 and 0.585.
        const float back = (1 - ratio + extra * t) * t;
        if (out <= 0 && back <= 0) {
          setAlpha(1);
          tweenComplete();
          continue;
        }
        const engine::Ease ease = m_ease;
        // The two fades count as one step, taken off when the second ends. Some timeRatio or
        // timeExtra values make a length negative, hence the clamps to 0.
        engine::WidgetTweens::Fade(img, 0, std::max(out, 0.0f)).SetEase(ease).OnComplete([this, ref, back, ease] {
          engine::RawImage* r = ref.Get();
          // A layer gone between the fades still has to be taken off the count, or the command
          // would not complete.
          if (!r) {
            tweenComplete();
            return;
          }
          engine::WidgetTweens::Fade(r, 1, std::max(back, 0.0f)).SetEase(ease).OnComplete([this] { tweenComplete(); });
        });
      } else if (alpha < 0.0001f) {
        Go(0.3f * t, [img](float d) { return engine::WidgetTweens::Fade(img, 0, d); }, [setAlpha] { setAlpha(0); });
      } else {
        // For an alpha in between, the layers vanish at once: with a time of 0, Go uses only the
        // second function.
        Go(0, [img](float d) { return engine::WidgetTweens::Fade(img, 0, d); }, [setAlpha] { setAlpha(0); });
      }
    }
    if (auto* own = obj->GetComponent<engine::RawImage>()) {
      engine::Ref<engine::RawImage> ref(own);
      Go(t, [own, alpha](float d) { return engine::WidgetTweens::Fade(own, alpha, d); },
         [ref, alpha] {
           if (engine::RawImage* r = ref.Get()) {
             engine::Color c = r->GetColor();
             c.a = alpha;
             r->SetColor(c);
           }
         });
    }
  }
  if (num("a") || text("c")) {
    engine::Graphic* g = ColourTarget(obj);
    // The object's own colour is the start, or white without a graphic. An unreadable c changes
    // nothing, and a goes last so that it decides the alpha.
    engine::Color c = g ? g->GetColor() : engine::Color::White();
    if (const std::string* hex = text("c"))
      if (auto parsed = AVGUtils::tryHex2color(*hex, 1.0f)) c = *parsed;
    if (const float* a = num("a")) c.a = *a;
    std::vector<engine::Graphic*> targets;
    if (g) targets.push_back(g);
    // Child pictures receive the same full colour, so "a:0.5" alone also gives them the parent's
    // red, green and blue.
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
      if (auto* child = obj->Child(i)->GetComponent<engine::RawImage>()) targets.push_back(child);
    for (engine::Graphic* each : targets) {
      engine::Ref<engine::Graphic> ref(each);
      Go(
          t,
          [each, ref, c](float d) {
            return engine::Tween::To(
                each, [ref] { return ref ? ref->GetColor() : engine::Color::White(); },
                [ref](engine::Color v) {
                  if (auto* x = ref.Get()) x->SetColor(v);
                },
                c, d);
          },
          [each, c] { each->SetColor(c); });
    }
  }
  // The swing is not counted in runing, so the command may complete while it is still going.
  if (num("bounceX") || num("bounceY")) {
    const std::string name = target;
    const engine::Vec3 rest = obj->LocalPosition();
    originPosDict()[name] = rest;
    // A count of 0 or less swings on until the tween is killed or the object is gone.
    int count = num("bounceTime") ? static_cast<int>(std::lround(*num("bounceTime"))) : 1;
    float half = t * 0.5f;
    // An endless swing takes its length from the t key, because Recover passes 0 as t and the
    // swing would otherwise not resume.
    if (count < 0 && num("t")) half = *num("t") * 0.5f;
    // Halved because the object goes to both sides: "bounceX:20" swings between +10 and -10 about
    // the resting place. With t = 1 each half takes 0.5, so "bounceTime:3" lasts 3 in all.
    const engine::Vec3 d{numOr("bounceX", 0) / 2, numOr("bounceY", 0) / 2, 0};
    engine::Ref<engine::GameObject> ref(obj);
    // With the entry already gone, as after stopBounce, this leaves the object alone.
    auto restore = [ref, name] {
      auto it = originPosDict().find(name);
      if (it == originPosDict().end()) return;
      if (engine::GameObject* o = ref.Get()) o->SetLocalPosition(it->second);
      originPosDict().erase(it);
    };
    if (half <= 0) {
      // A swing of no length ends where it started (an endless one too).
      restore();
    } else {
      auto left = std::make_shared<int>(count);
      auto swing = std::make_shared<std::function<void()>>();
      *swing = [ref, rest, d, half, left, restore, weak = std::weak_ptr<std::function<void()>>(swing)] {
        engine::GameObject* o = ref.Get();
        // The function keeps only a weak pointer to itself, since a strong one would be a cycle
        // that is never freed. The copy in the callback holds it between tweens.
        auto self = weak.lock();  // held by the running tween's callback
        if (!o || !self) return;
        engine::Tween::MoveLocal(o, {rest.x + d.x, rest.y + d.y, rest.z}, half).OnComplete([=] {
          engine::GameObject* o2 = ref.Get();
          if (!o2) return;
          engine::Tween::MoveLocal(o2, {rest.x - d.x, rest.y - d.y, rest.z}, half).OnComplete([=] {
            if (*left > 0 && --*left == 0) {
              restore();
              return;
            }
            (*self)();
          });
        });
      };
      // From here the running tween's callback keeps the chain alive.
      (*swing)();
    }
  }
  if (text("stopBounce") && TextIsTrue(sdict, "stopBounce")) {
    // The running tweens go first, otherwise a swing would pull the object off its resting place
    // again.
    engine::TweenManager::Kill(obj);
    if (auto it = originPosDict().find(target); it != originPosDict().end()) {
      obj->SetLocalPosition(it->second);
      originPosDict().erase(it);
    }
  }
  if (text("shake") && TextIsTrue(sdict, "shake")) {
    const float strength = numOr("strength", 10);
    const int vibrato = static_cast<int>(std::lround(numOr("vibrato", 10)));
    const float randomness = numOr("random", 90);
    const engine::Vec3 rest = obj->LocalPosition();
    Go(
        t,
        [obj, strength, vibrato, randomness](float d) {
          return engine::Tween::ShakePosition(obj, d, {strength, strength, 0}, vibrato, randomness, true);
        },
        [obj, rest] { obj->SetLocalPosition(rest); });
  }

  saveArgs(obj);
  // Nothing is in progress, either because no key needed a step or because the steps ended at
  // once; one more round of tweenComplete closes the command.
  if (runing < 1) {
    runing = 1;
    tweenComplete();
  }
  return true;
}

void TweenAction::directlySetArgs() {
  engine::GameObject* obj = tf.Get();
  if (!obj) return;
  auto num = [this](std::string_view k) -> const float* {
    auto it = fdict.find(std::string(k));
    return it == fdict.end() ? nullptr : &it->second;
  };
  if (TextIsTrue(sdict, "fullwin") && obj->HasRect())
    obj->SetSizeDelta({static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                       static_cast<float>(GameSystemDefine::SCREEN_HEIGHT())});
  // Unlike pivotX, this does not shift the position to compensate, so the picture may move on
  // screen.
  if (num("setPivotX") || num("setPivotY")) {
    const engine::Vec2 p = obj->Pivot();
    obj->SetPivot({num("setPivotX") ? *num("setPivotX") : p.x, num("setPivotY") ? *num("setPivotY") : p.y});
  }
  if (num("setX") || num("setY") || num("setZ")) {
    const engine::Vec3 a = obj->AnchoredPosition3D();
    obj->SetAnchoredPosition3D({num("setX") ? *num("setX") : a.x, num("setY") ? *num("setY") : a.y,
                                num("setZ") ? *num("setZ") : a.z});
  }
  auto setColor = sdict.find("setColor");
  if (num("setAlpha") || setColor != sdict.end()) {
    engine::Graphic* g = ColourTarget(obj);
    // setColor hands the present alpha to the parser where c hands over 1, and setAlpha overrides
    // either. Child pictures get the result even when the object has no graphic of its own.
    engine::Color c = g ? g->GetColor() : engine::Color::White();
    if (setColor != sdict.end())
      if (auto parsed = AVGUtils::tryHex2color(setColor->second, c.a)) c = *parsed;
    if (const float* a = num("setAlpha")) c.a = *a;
    if (g) g->SetColor(c);
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
      if (auto* child = obj->Child(i)->GetComponent<engine::RawImage>()) child->SetColor(c);
  }
}

std::string TweenAction::keepKeys(std::string_view str, std::string_view keys) {
  const auto pairs = OrderedPairs(str);
  std::vector<std::pair<std::string, std::string>> kept;
  for (std::string_view key : Words(keys))
    for (const auto& p : pairs)
      if (p.first == key) kept.push_back(p);
  return Joined(kept);
}

// Rewrites args as the text to keep: the listed keys as written, then the measured pose and
// colour, then the name. Commands with a remove or saveIgnore key keep their text.
void TweenAction::saveArgs(engine::GameObject* obj) {
  if (sdict.contains("remove") || sdict.contains("saveIgnore") || !obj) return;
  std::string keys =
      "sx sy r setPivotX setPivotY x y z gx gy gz lx ly lz offx offy fullwin bounceX bounceY bounceTime shake "
      "strength vibrato randomness text wordSpeed speed rich";
  // Recover needs the time again to resume an endless swing. Both spellings are kept because args
  // holds the text before the renaming.
  if (fdict.contains("bounceX") || fdict.contains("bounceY")) keys += " t time";
  std::string text = keepKeys(args, keys);
  const engine::Vec3 lossy = obj->LossyScale();
  auto n = [](float v) { return AVGUtils::NumberText(v); };
  // If the script had "sx:2" and the scale measures 1, the text now holds both, and OrderedPairs
  // at the end keeps the 2.
  text += " sx:" + n(lossy.x) + " sy:" + n(lossy.y) + " r:" + n(obj->LocalEuler().z);
  if (obj->HasRect()) {
    const engine::Vec3 a = obj->AnchoredPosition3D();
    const engine::Vec2 p = obj->Pivot();
    text += " anchorX:" + n(a.x) + " anchorY:" + n(a.y) + " anchorZ:" + n(a.z);
    text += " setPivotX:" + n(p.x) + " setPivotY:" + n(p.y);
  } else {
    const engine::Vec3 l = obj->LocalPosition();
    text += " lx:" + n(l.x) + " ly:" + n(l.y) + " lz:" + n(l.z);
  }
  // Sources in order: a readable c key, the object's own graphic, its first child picture, white.
  // The a key, or else bodyAlpha, then gives the alpha, since the graphic may still be fading.
  engine::Color c = engine::Color::White();
  if (auto hex = sdict.find("c"); hex != sdict.end() && AVGUtils::tryHex2color(hex->second, 1.0f)) {
    c = *AVGUtils::tryHex2color(hex->second, 1.0f);
  } else if (engine::Graphic* g = ColourTarget(obj)) {
    c = g->GetColor();
  } else {
    for (std::size_t i = 0; i < obj->ChildCount(); ++i)
      if (auto* child = obj->Child(i)->GetComponent<engine::RawImage>()) {
        c = child->GetColor();
        break;
      }
  }
  if (auto a = fdict.find("a"); a != fdict.end())
    c.a = a->second;
  else if (auto b = fdict.find("bodyAlpha"); b != fdict.end())
    c.a = b->second;
  text += " c:" + AVGUtils::color2hex(c);
  text += " name:" + target;
  args = Joined(OrderedPairs(text));
}

// Adjusts the pivot after a winPivot command by the same bits and priorities, but from the local
// position. An axis with no bit keeps its pivot here instead of getting 0.5.
void TweenAction::setPivotCenter() {
  engine::GameObject* obj = tf.Get();
  if (!obj || !obj->HasRect()) return;
  const engine::Vec2 half = HalfScreen();
  const engine::Vec2 p = obj->Pivot();
  const engine::Vec2 size = obj->RectSize();
  const engine::Vec3 lossy = obj->LossyScale();
  const engine::Vec3 local = obj->LocalPosition();
  engine::Vec2 pivot = p;
  if (pivotType & 1)
    pivot.x = p.x + Over(half.x + local.x, lossy.x, size.x);
  else if (pivotType & 2)
    pivot.x = p.x - Over(half.x - local.x, lossy.x, size.x);
  if (pivotType & 4)
    pivot.y = p.y - Over(half.y - local.y, lossy.y, size.y);
  else if (pivotType & 8)
    pivot.y = p.y + Over(half.y + local.y, lossy.y, size.y);
  SetPivotInPlace(obj, pivot);
}

void TweenAction::tweenComplete() {
  // Only the step that brings the count to 0 goes on. With t at 0 each step ends before the next
  // begins, so this point can be passed several times in one command.
  if (--runing > 0) return;
  if (pivotType != 0) setPivotCenter();
  // Read before the state changes. After the first pass the state is Complete, so a later pass of
  // the same run does not call Finish again.
  const bool wasRunning = state == ActionState::Running;
  state = ActionState::Complete;
  // A played older-form command reports once its last tween has ended.
  if (wasRunning && m_olderForm && StampedBatchSystem()) Finish();
}

}  // namespace avg
