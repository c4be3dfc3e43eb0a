/*
 * Drives the canvas widgets through their setters and through injected taps, drags, wheel turns
 * and typing, then checks values, events and rects. Injected input is handled when frames run, so
 * a test injects, calls Frame and then looks at the result. Listeners append to local vectors,
 * which shows both what was reported and what was not. The scroll tests share one builder; the
 * others set up their own objects on the fixture's canvas.
 */
#include <cmath>

#include "CanvasFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

class WidgetTest : public CanvasTest {};

TEST_F(WidgetTest, SliderReportsEveryChangeOfValueAndNoOther) {
  GameObject* o = ImageAt("slider", canvasObject, {0, 0}, {200, 20});
  auto* s = o->AddComponent<Slider>();
  s->SetMaxValue(10);
  std::vector<float> seen;
  s->OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
  struct Step {
    const char* what;
    std::function<void()> act;
    // The events of this step alone; an empty list means the step must stay silent.
    std::vector<float> events;
    float value;
  } steps[] = {
      {"code sets a new value", [&] { s->SetValue(5); }, {5}, 5},
      {"code sets the same value", [&] { s->SetValue(5); }, {}, 5},
      {"above the maximum clamps", [&] { s->SetValue(12); }, {10}, 10},
      {"above the maximum again", [&] { s->SetValue(11); }, {}, 10},
      {"a lower maximum moves the value", [&] { s->SetMaxValue(8); }, {8}, 8},
      {"a maximum that keeps the value", [&] { s->SetMaxValue(9); }, {}, 8},
      {"whole numbers on a whole value", [&] { s->SetWholeNumbers(true); }, {}, 8},
      {"whole numbers round", [&] { s->SetValue(3.4f); }, {3}, 3},
      {"rounding to the value shown", [&] { s->SetValue(3.2f); }, {}, 3},
      {"halves round to even", [&] { s->SetValue(2.5f); }, {2}, 2},
      {"a higher minimum moves the value", [&] { s->SetMinValue(4); }, {4}, 4},
      {"without notify", [&] { s->SetValueWithoutNotify(6); }, {}, 6},
      {"whole numbers off keeps a whole value", [&] { s->SetWholeNumbers(false); }, {}, 6},
      {"normalized value", [&] { s->SetNormalizedValue(0.5f); }, {6.5f}, 6.5f},
  };
  // The steps share one slider, so their order matters: each starts from the value and limits the
  // last one left. The final step has limits 4 and 9 with whole numbers off, so 0.5 gives 4 + 0.5
  // * 5 = 6.5.
  for (auto& st : steps) {
    seen.clear();
    st.act();
    EXPECT_EQ(seen, st.events) << st.what;
    EXPECT_FLOAT_EQ(s->Value(), st.value) << st.what;
  }
}

TEST_F(WidgetTest, SliderFollowsThePressAndDragAndMovesItsFill) {
  GameObject* o = ImageAt("slider", canvasObject, {0, 0}, {200, 20});
  auto* s = o->AddComponent<Slider>();
  GameObject* area = Rect("Fill Area", o, {0, 0}, {200, 20});
  // The fill has no size of its own; the slider stretches it by moving its anchors.
  GameObject* fill = ImageAt("Fill", area, {0, 0}, {0, 0});
  s->SetFillRect(fill);
  s->SetMinValue(1);
  s->SetMaxValue(10);
  s->SetWholeNumbers(true);
  Input::InjectTap(Screen({50, 0}));  // three quarters along
  Frame();
  EXPECT_FLOAT_EQ(s->Value(), 8);  // 1 + 0.75 * 9 = 7.75
  // The fill follows the rounded value: (8 - 1) / (10 - 1).
  EXPECT_NEAR(fill->AnchorMax().x, 7.0f / 9.0f, 1e-5f);
  // Sliders follow a drag from its first pixel.
  Input::InjectDrag(Screen({-100, 0}), Screen({-96, 0}), 1);
  // The drag ends 4 of 200 pixels along, which is 1 + 0.02 * 9 = 1.18 and rounds to 1.
  Frame(3);
  EXPECT_FLOAT_EQ(s->Value(), 1);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheck) {
  GameObject* o = ImageAt("toggle", canvasObject, {0, 0}, {40, 40});
  auto* t = o->AddComponent<Toggle>();
  GameObject* check = ImageAt("check", o, {0, 0}, {30, 30});
  t->SetCheckGraphic(check->GetComponent<Image>());
  std::vector<bool> seen;
  t->OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });
  // The check is hidden by a tint alpha of 0, and this already holds before a frame has run.
  EXPECT_EQ(check->GetComponent<Image>()->Tint().a, 0);
  Input::InjectTap(Screen({0, 0}));
  Frame();
  EXPECT_TRUE(t->IsOn());
  EXPECT_EQ(check->GetComponent<Image>()->Tint().a, 1);
  t->SetIsOn(true);
  t->SetIsOn(false);
  // Setting the toggle on when the click had already done so adds no event, leaving one for the
  // click and one for switching off.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileSelected) {
  GameObject* o = ImageAt("name", canvasObject, {0, 0}, {300, 40});
  auto* field = o->AddComponent<InputField>();
  GameObject* label = Rect("Text", o, {0, 0}, {300, 40});
  auto* text = label->AddComponent<Text>();
  GameObject* hint = Rect("Placeholder", o, {0, 0}, {300, 40});
  auto* placeholder = hint->AddComponent<Text>();
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  // The limit counts characters, not bytes: each kana below takes three bytes.
  field->SetCharacterLimit(4);
  std::vector<std::string> changes, ends;
  field->OnValueChanged().AddListener([&](const std::string& s) { changes.push_back(s); });
  field->OnEndEdit().AddListener([&](const std::string& s) { ends.push_back(s); });

  Input::InjectText("ignored");  // not selected yet
  Frame();
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(placeholder->Enabled());

  Input::InjectTap(Screen({0, 0}));
  Frame();
  ASSERT_TRUE(field->IsFocused());
  // The newline in typed text is dropped and does not end the edit, since the next text is still
  // accepted. The Return key further down does end it.
  Input::InjectText("ゆう\n");
  Frame();
  Input::InjectText("きさん");  // cut at four characters
  Frame();
  EXPECT_EQ(field->GetText(), "ゆうきさ");
  EXPECT_EQ(text->GetText(), "ゆうきさ");
  EXPECT_FALSE(placeholder->Enabled());
  Input::InjectKeyPress(KeyCode::Backspace);
  Frame(2);
  EXPECT_EQ(field->GetText(), "ゆうき");
  Input::InjectKeyPress(KeyCode::Return);
  Frame(2);
  EXPECT_FALSE(field->IsFocused());
  // One event for each batch of text or key press, not one for each character, and the first
  // already lacks the newline.
  EXPECT_EQ(changes, (std::vector<std::string>{"ゆう", "ゆうきさ", "ゆうき"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"ゆうき"}));
  // Line breaks are also removed from text set by code.
  field->SetText("a\r\nb");
  EXPECT_EQ(field->GetText(), "ab");
}

TEST_F(WidgetTest, InputFieldEndsItsEditWhenSomethingElseIsPressed) {
  GameObject* o = ImageAt("name", canvasObject, {0, 0}, {300, 40});
  auto* field = o->AddComponent<InputField>();
  // Spans y from 150 to 250, clear of the field's -20 to 20, so the second tap can't land on the
  // field.
  ImageAt("elsewhere", canvasObject, {0, 200}, {100, 100});
  Input::InjectTap(Screen({0, 0}));
  Frame();
  ASSERT_TRUE(field->IsFocused());
  Input::InjectTap(Screen({0, 200}));
  Frame();
  EXPECT_FALSE(field->IsFocused());
  // A plain image does not take the selection, so pressing it leaves nothing selected.
  EXPECT_EQ(events->CurrentSelected(), nullptr);
}

// A 200x200 viewport over a 200x1000 content anchored to its top.
struct ScrollSetup {
  ScrollRect* scroll;
  GameObject* content;
  Scrollbar* bar;
  GameObject* handle;
};

// Builds the view, its content and a bar beside it, then links them. The bar gets its direction
// and handle before the scroll view takes it, so linking finds it complete.
ScrollSetup MakeScroll(GameObject* canvas) {
  GameObject* view = CanvasTest::ImageAt("Scroll View", canvas, {0, 0}, {200, 200});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = CanvasTest::Rect("Content", view, {0, 0}, {200, 1000});
  // Both anchors lie on the view's top edge and stretch across it. A size delta of 0 by 1000 then
  // means the view's width and 1000 pixels of height, and the anchored y is the distance scrolled
  // down.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0, 1});
  content->SetSizeDelta({0, 1000});
  content->SetAnchoredPosition({0, 0});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  GameObject* barObject = CanvasTest::ImageAt("Scrollbar", canvas, {150, 0}, {20, 200});
  auto* bar = barObject->AddComponent<Scrollbar>();
  // Puts the bar's value 1 at the top, the same way round as the vertical normalised position.
  bar->SetDirection(ScrollbarDirection::BottomToTop);
  GameObject* handle = CanvasTest::ImageAt("Handle", barObject, {0, 0}, {0, 0});
  // With no size of its own the handle gets its extent from the anchors the bar sets.
  handle->SetSizeDelta({0, 0});
  bar->SetHandleRect(handle);
  scroll->SetVerticalScrollbar(bar);
  return {scroll, content, bar, handle};
}

TEST_F(WidgetTest, ScrollViewNormalisedPositionMovesTheContentAndReports) {
  ScrollSetup s = MakeScroll(canvasObject);
  std::vector<float> seen;
  s.scroll->OnValueChanged().AddListener([&](Vec2 p) { seen.push_back(p.y); });
  EXPECT_FLOAT_EQ(s.scroll->VerticalNormalizedPosition(), 1);  // top shown
  // The bar's size is the share of the content in view, 200 / 1000.
  EXPECT_FLOAT_EQ(s.bar->Size(), 0.2f);
  EXPECT_FLOAT_EQ(s.bar->Value(), 1);
  s.scroll->SetVerticalNormalizedPosition(0);
  // The content can travel 1000 - 200 = 800 pixels, so position 0 is y 800 and 0.5 is y 400.
  EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 800);
  EXPECT_FLOAT_EQ(s.bar->Value(), 0);
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 400);
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  // The second move to 0.5 changes nothing and is not reported.
  EXPECT_EQ(seen, (std::vector<float>{0, 0.5f}));
  // Dragging the bar's handle scrolls the content.
  s.bar->SetValue(1);
  EXPECT_FLOAT_EQ(s.content->AnchoredPosition().y, 0);
  // The handle covers 0.2 of the bar, so at value 1 its lower edge sits at 0.8.
  EXPECT_NEAR(s.handle->AnchorMin().y, 0.8f, 1e-5f);
}

TEST_F(WidgetTest, ScrollViewDragsAndWheelsWithinTheContent) {
  ScrollSetup s = MakeScroll(canvasObject);
  Input::InjectDrag(Screen({0, -50}), Screen({0, 50}), 5);  // drag up 100
  Frame(7);
  EXPECT_NEAR(s.content->AnchoredPosition().y, 80, 1e-3f);  // the first 20 pixels are the threshold
  // The wheel acts on what is under the pointer, so the pointer goes over the view first.
  Input::InjectMouseMove(Screen({0, 0}));
  Input::InjectWheel({0, -2});
  Frame();
  // Each wheel unit moves 20 pixels here: 80 + 2 * 20. A negative turn scrolls down.
  EXPECT_NEAR(s.content->AnchoredPosition().y, 120, 1e-3f);
  // Clamped at the top.
  Input::InjectWheel({0, 50});
  Frame();
  // 50 units would be 1000 pixels up, but 120 are left before the top.
  EXPECT_NEAR(s.content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(WidgetTest, GridLaysCellsOutRowByRowAndTheFitterSizesTheContent) {
  GameObject* content = Rect("Content", canvasObject, {0, 0}, {500, 10});
  content->SetPivot({0, 1});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 5});
  auto* fitter = content->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(FitMode::PreferredSize);
  std::vector<GameObject*> cells;
  // The cells start at 1 by 1, so the size checked below must come from the grid.
  for (int i = 0; i < 7; ++i) cells.push_back(ImageAt("cell" + std::to_string(i), content, {0, 0}, {1, 1}));
  // An inactive cell takes no place. Six remain, which makes two rows of three; seven would need a
  // third row.
  cells[6]->SetActive(false);
  struct Case {
    GridConstraint constraint;
    int count;
    int cols, rows;
    // A cell and its gap take 110 by 55, and y runs downward as negative. With 3 columns the fifth
    // cell is in column 1, row 1: x = 110 + 50 and y = -(55 + 25). With 3 rows there are 2
    // columns, so it is in column 0, row 2: y = -(110 + 25).
    Vec2 cell4;  // anchored position of the fifth cell (pivot centre)
  } cases[] = {
      {GridConstraint::FixedColumnCount, 3, 3, 2, {160, -80}},
      {GridConstraint::FixedRowCount, 3, 2, 3, {50, -135}},
      {GridConstraint::Flexible, 0, 4, 2, {50, -80}},  // 500 wide holds 4 columns of 110
  };
  for (auto& c : cases) {
    grid->SetConstraint(c.constraint);
    if (c.count) grid->SetConstraintCount(c.count);
    // The grid and the fitter apply the new constraint when a frame runs.
    Frame();
    int cols = 0, rows = 0;
    grid->GridShape(cols, rows);
    EXPECT_EQ(cols, c.cols);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cells[4]->AnchoredPosition(), c.cell4);
    EXPECT_EQ(cells[4]->RectSize(), Vec2(100, 50));
    // The fitter replaces the starting height of 10 with 105 for two rows or 160 for three, with
    // gaps between rows but none after the last.
    EXPECT_FLOAT_EQ(content->RectSize().y, rows * 50.0f + (rows - 1) * 5.0f);
  }
}

TEST_F(WidgetTest, CanvasGroupsMultiplyDownTheTree) {
  GameObject* outer = Rect("outer", canvasObject, {0, 0}, {10, 10});
  GameObject* inner = Rect("inner", outer, {0, 0}, {10, 10});
  GameObject* leaf = ImageAt("leaf", inner, {0, 0}, {10, 10});
  auto* g1 = outer->AddComponent<CanvasGroup>();
  auto* g2 = inner->AddComponent<CanvasGroup>();
  g1->SetAlpha(0.5f);
  g2->SetAlpha(0.5f);
  // Both groups apply to the leaf: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*leaf), 0.25f);
  // The walk up the tree now stops at the inner group, so the outer alpha no longer counts, nor
  // does the outer interactable flag set next.
  g2->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*leaf), 0.5f);
  g1->SetInteractable(false);
  EXPECT_TRUE(CanvasGroup::GroupsInteractable(*leaf));
  g2->SetIgnoreParentGroups(false);
  EXPECT_FALSE(CanvasGroup::GroupsInteractable(*leaf));
}

TEST_F(WidgetTest, ImageSetNativeSizeAndFillAmount) {
  GameObject* o = ImageAt("img", canvasObject, {0, 0}, {10, 10});
  auto* img = o->GetComponent<Image>();
  // The sprite covers the whole texture, so the native size is 64 by 32.
  img->SetSprite(Sprite::Whole(std::make_shared<Texture>(64, 32)));
  img->SetNativeSize();
  EXPECT_EQ(o->RectSize(), Vec2(64, 32));
  // The fill amount is kept between 0 and 1, so values outside stop at the nearer end.
  img->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 1);
  img->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(img->FillAmount(), 0);
}

}  // namespace
