// Class names and template fields of the canvas components.
#include "engine/canvas/CanvasRegistration.h"

#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// An enum field given by name or by number.
template <typename E>
E EnumField(const TemplateFields& f, std::string_view name, std::initializer_list<std::pair<const char*, E>> table, E def) {
  // A missing field is normal and gives the default silently; only a field that is present but
  // matches nothing is logged.
  if (!f.Has(name)) return def;
  const auto& v = f.Json(name);
  if (v.is_number_integer()) {
    int n = v.get<int>();
    // A number is accepted only if it equals a listed value, so no enum is ever made from an
    // unknown number. For renderMode, 1 gives ScreenSpaceCamera, while 3 falls through to the
    // error. A number written as 1.0 is not an integer to the JSON library and ends there too.
    for (const auto& [text, value] : table)
      if (static_cast<int>(value) == n) return value;
  } else if (v.is_string()) {
    std::string s = v.get<std::string>();
    // The match is exact and case-sensitive: "wrap" does not select "Wrap".
    for (const auto& [text, value] : table)
      if (s == text) return value;
  }
  // Joins the accepted names for the message, for example "Wrap, Overflow"; the separator is left
  // out before the first one.
  std::string names;
  for (const auto& [text, value] : table) names += (names.empty() ? "" : ", ") + std::string(text);
  Log::Error(Format("{0}: field \"{1}\" should be one of {2}; default used", f.Owner().Name(), name, names));
  return def;
}

// The part shared by Image, RawImage and Text. Like the other readers, it passes the component's
// current value as the fallback, so the defaults stay in the component classes and are not
// repeated here.
void ReadGraphic(Graphic& g, const TemplateFields& f) {
  g.SetColor(f.GetColor("color", g.GetColor()));
  // GetMaterial takes no fallback, so the field's presence is tested first and a template without
  // one leaves the current material alone. Sprites, textures, fonts and references to other
  // objects are guarded in the same way below.
  if (f.Has("material")) g.SetMaterial(f.GetMaterial("material"));
  g.SetRaycastTarget(f.Bool("raycastTarget", g.RaycastTarget()));
}

// The part shared by Button, Toggle, Slider, Scrollbar and InputField, which each call it before
// reading fields of their own.
void ReadSelectable(Selectable& s, const TemplateFields& f) {
  s.SetInteractable(f.Bool("interactable", s.Interactable()));
  s.SetTransition(EnumField<Transition>(
      f, "transition", {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"SpriteSwap", Transition::SpriteSwap}},
      s.GetTransition()));
  if (f.Has("colors")) {
    TemplateFields c = f.Sub("colors");
    // Starts from a copy of the current colours, so a template may list only some of them: with
    // just "pressed" given, the other four colours and the multiplier go back unchanged.
    ColorBlock b = s.Colors();
    b.normal = c.GetColor("normal", b.normal);
    b.highlighted = c.GetColor("highlighted", b.highlighted);
    b.pressed = c.GetColor("pressed", b.pressed);
    b.selected = c.GetColor("selected", b.selected);
    b.disabled = c.GetColor("disabled", b.disabled);
    b.colorMultiplier = c.Float("colorMultiplier", b.colorMultiplier);
    s.SetColors(b);
  }
  if (f.Has("spriteState")) {
    TemplateFields c = f.Sub("spriteState");
    SpriteState st = s.Sprites();
    // Each sprite is tested separately, so naming one state does not disturb the sprites of the
    // others.
    if (c.Has("highlighted")) st.highlighted = c.GetSprite("highlighted");
    if (c.Has("pressed")) st.pressed = c.GetSprite("pressed");
    if (c.Has("selected")) st.selected = c.GetSprite("selected");
    if (c.Has("disabled")) st.disabled = c.GetSprite("disabled");
    s.SetSprites(st);
  }
  if (f.Has("targetGraphic")) s.SetTargetGraphic(f.ComponentRef<Graphic>("targetGraphic"));
}

void ReadImage(Image& i, const TemplateFields& f) {
  ReadGraphic(i, f);
  if (f.Has("sprite")) i.SetSprite(f.GetSprite("sprite"));
  // Only these two types are known here; any other name is logged and the image keeps its current
  // type.
  i.SetType(EnumField<ImageType>(f, "type", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}}, i.Type()));
  i.SetFillMethod(EnumField<FillMethod>(
      f, "fillMethod",
      {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}},
      i.GetFillMethod()));
  // Taken as a plain integer without a name table, so an unsuitable number is not reported here as
  // a wrong enum value would be.
  i.SetFillOrigin(f.Int("fillOrigin", i.FillOrigin()));
  i.SetFillClockwise(f.Bool("fillClockwise", i.FillClockwise()));
  i.SetFillAmount(f.Float("fillAmount", i.FillAmount()));
  i.SetAlphaHitTestMinimumThreshold(f.Float("alphaHitTestMinimumThreshold", i.AlphaHitTestMinimumThreshold()));
}

void ReadRawImage(RawImage& r, const TemplateFields& f) {
  ReadGraphic(r, f);
  if (f.Has("texture")) r.SetTexture(f.GetTexture("texture"));
  r.SetUvRect(f.GetRect("uvRect", r.UvRect()));
}

void ReadText(Text& t, const TemplateFields& f) {
  ReadGraphic(t, f);
  t.SetText(f.String("text", t.GetText()));
  if (f.Has("font")) t.SetFont(f.GetFont("font"));
  t.SetFontSize(f.Int("fontSize", t.FontSize()));
  // Without the field the setter is not called at all; with an unknown name it is called with the
  // current alignment, after the error is logged.
  if (f.Has("alignment")) {
    t.SetAlignment(EnumField<TextAnchor>(f, "alignment",
                                         {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}},
                                         t.Alignment()));
  }
  t.SetSupportRichText(f.Bool("richText", t.SupportRichText()));
  t.SetHorizontalOverflow(EnumField<HorizontalWrapMode>(
      f, "horizontalOverflow", {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}},
      t.HorizontalOverflow()));
  t.SetVerticalOverflow(EnumField<VerticalWrapMode>(
      f, "verticalOverflow", {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}},
      t.VerticalOverflow()));
  t.SetLineSpacing(f.Float("lineSpacing", t.LineSpacing()));
  if (f.Has("fontStyle")) {
    // The text keeps its style as a number, so this local enum exists only to give EnumField names
    // to match. The values must stay in step with that number: BoldAndItalic is 3, which is Bold 1
    // plus Italic 2.
    enum class Style { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    Style s = EnumField<Style>(f, "fontStyle",
                               {{"Normal", Style::Normal}, {"Bold", Style::Bold}, {"Italic", Style::Italic},
                                {"BoldAndItalic", Style::BoldAndItalic}},
                               static_cast<Style>(t.FontStyle()));
    t.SetFontStyle(static_cast<unsigned>(s));
  }
}

// Also serves Outline, so a field added here becomes available to both components.
void ReadShadow(Shadow& s, const TemplateFields& f) {
  s.SetEffectColor(f.GetColor("effectColor", s.EffectColor()));
  s.SetEffectDistance(f.GetVec2("effectDistance", s.EffectDistance()));
  s.SetUseGraphicAlpha(f.Bool("useGraphicAlpha", s.UseGraphicAlpha()));
}

void ReadToggle(Toggle& t, const TemplateFields& f) {
  ReadSelectable(t, f);
  if (f.Has("graphic")) t.SetCheckGraphic(f.ComponentRef<Graphic>("graphic"));
  // Uses the setter without notification, since filling in a template is not a change made by the
  // player.
  t.SetIsOnWithoutNotify(f.Bool("isOn", t.IsOn()));
}

void ReadSlider(Slider& s, const TemplateFields& f) {
  ReadSelectable(s, f);
  s.SetDirection(EnumField<SliderDirection>(f, "direction",
                                            {{"LeftToRight", SliderDirection::LeftToRight},
                                             {"RightToLeft", SliderDirection::RightToLeft},
                                             {"BottomToTop", SliderDirection::BottomToTop},
                                             {"TopToBottom", SliderDirection::TopToBottom}},
                                            s.Direction()));
  // The fill and the handle are given as whole objects, unlike targetGraphic, which must name a
  // component of a certain type.
  if (f.Has("fillRect")) s.SetFillRect(f.Object("fillRect"));
  if (f.Has("handleRect")) s.SetHandleRect(f.Object("handleRect"));
  s.SetMinValue(f.Float("minValue", s.MinValue()));
  s.SetMaxValue(f.Float("maxValue", s.MaxValue()));
  s.SetWholeNumbers(f.Bool("wholeNumbers", s.WholeNumbers()));
  // The value goes in last, when the range and the whole-number setting are already those of the
  // template. With minValue 0, maxValue 10 and value 7, the 7 meets the range 0 to 10 and not the
  // one the slider was built with. Keep this order when adding fields.
  s.SetValueWithoutNotify(f.Float("value", s.Value()));
}

void ReadScrollbar(Scrollbar& s, const TemplateFields& f) {
  ReadSelectable(s, f);
  // The names are the same as the slider's, but ScrollbarDirection is a type of its own, so the
  // table has to be repeated for it.
  s.SetDirection(EnumField<ScrollbarDirection>(f, "direction",
                                               {{"LeftToRight", ScrollbarDirection::LeftToRight},
                                                {"RightToLeft", ScrollbarDirection::RightToLeft},
                                                {"BottomToTop", ScrollbarDirection::BottomToTop},
                                                {"TopToBottom", ScrollbarDirection::TopToBottom}},
                                               s.Direction()));
  if (f.Has("handleRect")) s.SetHandleRect(f.Object("handleRect"));
  s.SetSize(f.Float("size", s.Size()));
  // Set after the size, so the setter sees the handle size this template asks for.
  s.SetValueWithoutNotify(f.Float("value", s.Value()));
}

// Also run for RecyclingScrollView, which adds its own fields afterwards. ReadSelectable is not
// called, so fields such as "interactable" and "colors" are not read for a scroll view.
void ReadScrollRect(ScrollRect& s, const TemplateFields& f) {
  if (f.Has("viewport")) s.SetViewport(f.Object("viewport"));
  if (f.Has("content")) s.SetContent(f.Object("content"));
  s.SetHorizontal(f.Bool("horizontal", s.Horizontal()));
  s.SetVertical(f.Bool("vertical", s.Vertical()));
  // Only these two movement types are accepted; any other name logs an error and keeps the current
  // one.
  s.SetMovement(EnumField<MovementType>(
      f, "movementType", {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}}, s.Movement()));
  s.SetScrollSensitivity(f.Float("scrollSensitivity", s.ScrollSensitivity()));
  if (f.Has("horizontalScrollbar")) s.SetHorizontalScrollbar(f.ComponentRef<Scrollbar>("horizontalScrollbar"));
  if (f.Has("verticalScrollbar")) s.SetVerticalScrollbar(f.ComponentRef<Scrollbar>("verticalScrollbar"));
}

void ReadInputField(InputField& i, const TemplateFields& f) {
  ReadSelectable(i, f);
  if (f.Has("textComponent")) i.SetTextComponent(f.ComponentRef<Text>("textComponent"));
  if (f.Has("placeholder")) i.SetPlaceholder(f.ComponentRef<Graphic>("placeholder"));
  i.SetCharacterLimit(f.Int("characterLimit", i.CharacterLimit()));
  // The text comes last, once the text component, the placeholder and the character limit are in
  // place, so the setter works with the template's values for all three.
  i.SetTextWithoutNotify(f.String("text", i.GetText()));
}

void ReadGrid(GridLayoutGroup& g, const TemplateFields& f) {
  g.SetCellSize(f.GetVec2("cellSize", g.CellSize()));
  g.SetSpacing(f.GetVec2("spacing", g.Spacing()));
  g.SetConstraint(EnumField<GridConstraint>(f, "constraint",
                                            {{"Flexible", GridConstraint::Flexible},
                                             {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                             {"FixedRowCount", GridConstraint::FixedRowCount}},
                                            g.Constraint()));
  // The count is read whatever the constraint is, so a template may give it even when the layout
  // is Flexible.
  g.SetConstraintCount(f.Int("constraintCount", g.ConstraintCount()));
}

void ReadFitter(ContentSizeFitter& c, const TemplateFields& f) {
  // One table serves both axes. An initializer_list does not own its elements: they live only as
  // long as this local variable, so passing it down to EnumField is fine, but storing it anywhere
  // longer-lived would leave it dangling.
  std::initializer_list<std::pair<const char*, FitMode>> modes = {{"Unconstrained", FitMode::Unconstrained},
                                                                   {"PreferredSize", FitMode::PreferredSize}};
  c.SetHorizontalFit(EnumField<FitMode>(f, "horizontalFit", modes, c.HorizontalFit()));
  c.SetVerticalFit(EnumField<FitMode>(f, "verticalFit", modes, c.VerticalFit()));
}

void ReadGroup(CanvasGroup& g, const TemplateFields& f) {
  // SetAlpha clamps to the range 0 to 1, so a template value of 1.5 becomes 1.
  g.SetAlpha(f.Float("alpha", g.Alpha()));
  // When this changes the flag and the group already has an owner, SetInteractable also refreshes
  // every Selectable it finds through the owner's children.
  g.SetInteractable(f.Bool("interactable", g.Interactable()));
  g.SetBlocksRaycasts(f.Bool("blocksRaycasts", g.BlocksRaycasts()));
  g.SetIgnoreParentGroups(f.Bool("ignoreParentGroups", g.IgnoreParentGroups()));
}

// Reads colour and material itself, since ReadGraphic takes a Graphic and would also read
// raycastTarget, a field this component does not offer.
void ReadSpriteRenderer(SpriteRenderer& s, const TemplateFields& f) {
  if (f.Has("sprite")) s.SetSprite(f.GetSprite("sprite"));
  s.SetColor(f.GetColor("color", s.GetColor()));
  if (f.Has("material")) s.SetMaterial(f.GetMaterial("material"));
  s.SetFlipX(f.Bool("flipX", s.FlipX()));
  s.SetFlipY(f.Bool("flipY", s.FlipY()));
}

void ReadCanvas(Canvas& c, const TemplateFields& f) {
  // On a canvas that is already active and enabled this refits the rect at once; otherwise the fit
  // is left to Awake, which uses the mode set here. WorldSpace skips the fit and so keeps the
  // template's own rect.
  c.SetRenderMode(EnumField<RenderMode>(f, "renderMode",
                                        {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                         {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                         {"WorldSpace", RenderMode::WorldSpace}},
                                        c.GetRenderMode()));
  c.SetSortingOrder(f.Int("sortingOrder", c.SortingOrder()));
  // Matters for a nested canvas: with a sortingOrder of 5 but no override, it still draws with the
  // order of the nearest enabled canvas above it.
  c.SetOverrideSorting(f.Bool("overrideSorting", c.OverrideSorting()));
  // Accepts a reference to any Component, so nothing here checks that it really is a camera.
  if (f.Has("worldCamera")) c.SetWorldCamera(f.ComponentRef<Component>("worldCamera"));
}

}  // namespace

// May be called repeatedly: the first call registers everything and later ones return at once. The
// names given here are the ones templates use, so renaming one breaks the templates that contain
// it.
void RegisterCanvasComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a call made while they are under way returns as well.
  done = true;
  RegisterTemplateComponent<Image>("Image", ReadImage);
  RegisterTemplateComponent<RawImage>("RawImage", ReadRawImage);
  RegisterTemplateComponent<Text>("Text", ReadText);
  RegisterTemplateComponent<Shadow>("Shadow", ReadShadow);
  // The lambda takes the exact component type and passes it on as a Shadow, the type ReadShadow
  // works on.
  RegisterTemplateComponent<Outline>("Outline", [](Outline& o, const TemplateFields& f) { ReadShadow(o, f); });
  // A button adds no template fields to those of a Selectable; its click listeners are added from
  // code.
  RegisterTemplateComponent<Button>("Button", [](Button& b, const TemplateFields& f) { ReadSelectable(b, f); });
  RegisterTemplateComponent<Toggle>("Toggle", ReadToggle);
  RegisterTemplateComponent<Slider>("Slider", ReadSlider);
  RegisterTemplateComponent<Scrollbar>("Scrollbar", ReadScrollbar);
  RegisterTemplateComponent<ScrollRect>("ScrollRect", ReadScrollRect);
  RegisterTemplateComponent<RecyclingScrollView>("RecyclingScrollView", [](RecyclingScrollView& r, const TemplateFields& f) {
    // The scroll view fields come first, then the two that only the recycling list has.
    ReadScrollRect(r, f);
    r.SetCellHeight(f.Float("cellHeight", r.CellHeight()));
    r.SetSpacing(f.Float("spacing", r.Spacing()));
  });
  RegisterTemplateComponent<InputField>("InputField", ReadInputField);
  RegisterTemplateComponent<GridLayoutGroup>("GridLayoutGroup", ReadGrid);
  RegisterTemplateComponent<ContentSizeFitter>("ContentSizeFitter", ReadFitter);
  RegisterTemplateComponent<CanvasGroup>("CanvasGroup", ReadGroup);
  // Registered without a reader, so a template can add the mask but has no fields to set on it.
  RegisterTemplateComponent<RectMask>("RectMask");
  RegisterTemplateComponent<SpriteRenderer>("SpriteRenderer", ReadSpriteRenderer);
  RegisterTemplateComponent<Canvas>("Canvas", ReadCanvas);
  RegisterTemplateComponent<EventSystem>("EventSystem", [](EventSystem& e, const TemplateFields& f) {
    e.SetDragThreshold(f.Float("dragThreshold", e.DragThreshold()));
  });
  RegisterTemplateComponent<StandaloneInputModule>("StandaloneInputModule", [](StandaloneInputModule& m, const TemplateFields& f) {
    m.SetForceModuleActive(f.Bool("forceModuleActive", m.ForceModuleActive()));
  });
  RegisterTemplateComponent<SpriteAtlasComponent>("SpriteAtlasComponent", [](SpriteAtlasComponent& a, const TemplateFields& f) {
    if (f.Has("atlas")) a.SetAtlas(f.GetAtlas("atlas"));
  });
}

}  // namespace engine
