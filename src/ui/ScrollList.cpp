/*
 * Shows a long list through a small set of item objects. ReBuild works out the item start position
 * and the number of lines in the window, SetChildCount creates the missing items and sizes the
 * content, and UpdateRectItem assigns items to entries. Scrolling enters at OnValueChanged, which
 * moves the window only when the first visible line changes. An item's name is its entry index,
 * and the window is worked out from these names on every update. Init has to run first, as it
 * finds the scroll view and its content.
 */
#include "src/ui/ScrollList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"

namespace avg {

void ScrollList::Init(int _maxperline, int _totalcount, int _maxcount, engine::GameObject* child,
                      OnItemRender _handle) {
  // Without a scroll view that has content there is nothing to lay out, and the rest is skipped.
  _Init();
  if (!initialised) return;
  totalCount = _totalcount;
  maxPerLine = _maxperline == 0 ? 1 : _maxperline;
  ReBuild();
  SetItem(child);
  // Set after SetItem, so the rebuilds up to there do not reach the new callback; SetChildCount
  // below makes the first calls to it.
  onItemRender = std::move(_handle);
  SetChildCount(_maxcount, false);
  if (engine::ScrollRect* s = scrollRect.Get()) SetViewPort(s->Viewport()->RectSize());
  ReBuild();
}

void ScrollList::_Init() {
  if (maxPerLine == 0) maxPerLine = 1;
  items.clear();
  contains.clear();
  outOfContains.clear();
  engine::ScrollRect* s = Owner().GetComponent<engine::ScrollRect>();
  scrollRect = s;
  content = s ? s->Content() : nullptr;
  if (!content) {
    Log::Plain::Error("ScrollRect " + Owner().Name() + " Has No Content, Please Check And Retry.");
    return;
  }
  viewPort = s->Viewport()->RectSize();
  engine::GameObject* c = content.Get();
  // Anchors and pivot at the top left make the content grow right and down, which the positive x
  // and negative y of PositionOf rely on.
  c->SetAnchorMin({0, 1});
  c->SetAnchorMax({0, 1});
  c->SetPivot({0, 1});
  initialised = true;
  ReBuild();
}

void ScrollList::SetItem(engine::GameObject* child) {
  if (!child) return;
  item = child;
  // With the pivot at the top left, an item's position is its top left corner. The size is
  // measured only here, so a resized template has to be set again.
  child->SetPivot({0, 1});
  itemSize = child->RectSize();
  ReBuild();
}

// Lays everything out anew and ends at the start of the list, so each caller loses its scroll
// position. Does nothing until scroll view, content and item are all known.
void ScrollList::ReBuild() {
  engine::ScrollRect* s = scrollRect.Get();
  if (!s || !content || !item) return;
  ResetChildren();
  const float per = static_cast<float>(maxPerLine);
  int lines = 0;
  if (IsVertical()) {
    // One line more than fits, because a partly scrolled view shows a piece of a line at both
    // ends: a view 500 high with items 120 high gives ceil(4.17) + 1 = 6. Spacing is left out,
    // which can only make the window larger.
    lines = itemSize.y > 0 ? static_cast<int>(std::ceil(viewPort.y / itemSize.y)) + 1 : 0;
    startPos.y = -marginTop;
    const float row = itemSize.x * per + columuSpace * (per - 1);
    switch (horizontalAlign) {
      case HorizontalAlign::Left: startPos.x = marginLeft; break;
      // Three items 100 wide with spacing 10 make a row of 320; in a view 400 wide it starts at
      // 200 - 160 = 40.
      case HorizontalAlign::Middle: startPos.x = viewPort.x * 0.5f - row * 0.5f; break;
      case HorizontalAlign::Right: startPos.x = viewPort.x - marginRight - row; break;
    }
  } else {
    lines = itemSize.x > 0 ? static_cast<int>(std::ceil(viewPort.x / itemSize.x)) + 1 : 0;
    startPos.x = marginLeft;
    const float column = itemSize.y * per + rowSpace * (per - 1);
    switch (verticalAlign) {
      case VerticalAlign::Top: startPos.y = -marginTop; break;
      case VerticalAlign::Middle: startPos.y = -(viewPort.y * 0.5f - column * 0.5f); break;
      case VerticalAlign::Bottom: startPos.y = -(viewPort.y - marginBottom - column); break;
    }
  }
  // totalCount counts lines, not entries. The value given to Init stays only when the item has no
  // size along the scroll direction.
  if (lines != 0) totalCount = lines;
  // The window never holds more entries than its lines: reserve once, so
  // scrolling never allocates.
  contains.reserve(static_cast<std::size_t>(std::max(0, totalCount * maxPerLine)));
  outOfContains.reserve(static_cast<std::size_t>(std::max(0, totalCount * maxPerLine)));
  SetChildCount(childCount, false);
  BackTop();
  // Each rebuild adds a listener, so the old one has to go first. This clears every listener on
  // the scroll view's event, including those added elsewhere.
  s->OnValueChanged().RemoveAllListeners();
  engine::Ref<ScrollList> self(this);
  s->OnValueChanged().AddListener([self](engine::Vec2 v) {
    if (ScrollList* list = self.Get()) list->OnValueChanged(v);
  });
}

engine::Vec3 ScrollList::PositionOf(int i) const {
  const int q = i / maxPerLine;
  const int r = i % maxPerLine;
  const float fq = static_cast<float>(q), fr = static_cast<float>(r);
  if (IsVertical())
    return {startPos.x + fr * itemSize.x + fr * columuSpace, startPos.y - fq * itemSize.y - fq * rowSpace, 0};
  return {startPos.x + fq * itemSize.x + fq * columuSpace, startPos.y - fr * itemSize.y - fr * rowSpace, 0};
}

void ScrollList::SetChildCount(int value, bool) {
  childCount = std::max(0, value);
  if (totalCount <= 0) return;
  // At most a window's worth of items is created, and none is destroyed when the count shrinks;
  // UpdateRectItem hides those left over.
  const int cap = std::min(value, totalCount * maxPerLine);
  for (int n = static_cast<int>(items.size()); n < cap; ++n) {
    if (engine::GameObject* made = CreateItem(n)) made->SetLocalPosition(PositionOf(n));
  }
  engine::GameObject* c = content.Get();
  if (!c) return;
  // A partly filled line counts in full: 10 entries at 3 per line make 4 lines, and with items 120
  // high and spacing 10 the height is 480 + 30 = 510 plus margins.
  const float lines = std::ceil(static_cast<float>(childCount) / static_cast<float>(maxPerLine));
  if (IsVertical()) {
    const float h = marginTop + marginBottom + lines * itemSize.y + (lines - 1) * rowSpace;
    c->SetSizeDelta({viewPort.x, h});
    const engine::Vec2 at = c->AnchoredPosition();
    // A shorter list could leave the view beyond its end, so the offset is pulled back to the last
    // valid one.
    if (h > viewPort.y && at.y > h - viewPort.y) c->SetAnchoredPosition({at.x, h - viewPort.y});
  } else {
    const float w = marginLeft + marginRight + lines * itemSize.x + (lines - 1) * columuSpace;
    c->SetSizeDelta({w, viewPort.y});
    const engine::Vec2 at = c->AnchoredPosition();
    if (w > viewPort.x && at.x < viewPort.x - w) c->SetAnchoredPosition({viewPort.x - w, at.y});
  }
  UpdateRectItem(GetCurLineIndex(), true);
}

void ScrollList::SetViewPort(engine::Vec2 port) {
  // An equal size must not rebuild, as that would scroll back to the start.
  if (port.x == viewPort.x && port.y == viewPort.y) return;
  viewPort = port;
  ReBuild();
}

void ScrollList::SetMaxPerLine(int max) {
  // PositionOf divides by this, so 0 becomes 1.
  maxPerLine = max == 0 ? 1 : max;
  ReBuild();
}

void ScrollList::AddChild(int index) {
  if (index < 0) return;
  SetChildCount(childCount + 1, false);
}

void ScrollList::RemoveChild(int index) {
  // The index is only checked. The count drops by one and the visible entries are rendered within
  // this call, so the owner's data must already be without the entry.
  if (index < 0 || index >= childCount) return;
  SetChildCount(childCount - 1, false);
}

void ScrollList::BackTop() {
  if (engine::GameObject* c = content.Get()) c->SetLocalPosition({0, 0, 0});
  UpdateRectItem(0, true);
}

void ScrollList::BackBottom() {
  engine::GameObject* c = content.Get();
  if (!c) return;
  const engine::Vec2 size = c->RectSize();
  if (IsVertical()) {
    c->SetLocalPosition({0, size.y - viewPort.y, 0});
  } else {
    c->SetLocalPosition({viewPort.x - size.x, 0, 0});
  }
  const int lines = static_cast<int>(std::ceil(static_cast<float>(childCount) / static_cast<float>(maxPerLine)));
  UpdateRectItem(lines + 1 - totalCount, true);
}

void ScrollList::ChangeLocalPosition(float value) {
  engine::GameObject* c = content.Get();
  if (!c) return;
  // An empty list has no entry to scroll to: it stays at its start.
  const float f = childCount > 0 ? value / static_cast<float>(childCount) : 0.0f;
  const engine::Vec2 size = c->RectSize();
  if (IsVertical()) {
    // Never below 0, since clamp needs its bounds in order even when the content is smaller than
    // the view.
    const float far = std::max(0.0f, size.y - viewPort.y);
    // Puts the end of the entry's share at the bottom edge: value 6 of 10, content 1000 and view
    // 400 give 600 - 400 = 200.
    const float y = std::clamp(f * size.y - viewPort.y, 0.0f, far);
    c->SetLocalPosition({0, y, 0});
  } else {
    const float far = std::min(0.0f, viewPort.x - size.x);
    const float x = std::clamp(viewPort.x - f * size.x, far, 0.0f);
    c->SetLocalPosition({x, 0, 0});
  }
  UpdateRectItem(scrollLineIndex, true);
}

void ScrollList::RefreshViewItem() { UpdateRectItem(scrollLineIndex, true); }

int ScrollList::GetCurLineIndex() const {
  const engine::GameObject* c = content.Get();
  if (!c) return 0;
  const engine::Vec2 at = c->AnchoredPosition();
  if (arrangement == Arrangement::Vertical) {
    const float a = at.y > -0.1f ? at.y : -0.1f - marginTop;
    const float step = rowSpace + itemSize.y;
    return step > 0 ? static_cast<int>(std::floor(std::fabs(a) / step)) : 0;
  }
  if (arrangement == Arrangement::Horizontal) {
    const float a = at.x < 0.1f ? at.x : 0.1f - marginLeft;
    const float step = columuSpace + itemSize.x;
    return step > 0 ? static_cast<int>(std::floor(std::fabs(a) / step)) : 0;
  }
  return 0;
}

int ScrollList::IndexOf(const engine::GameObject& o) {
  const std::string& name = o.Name();
  int v = -1;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  // The whole name has to be a number. Other names give -1, which lies before every window, so
  // such an item counts as free.
  return ec == std::errc() && ptr == name.data() + name.size() ? v : -1;
}

void ScrollList::Name(engine::GameObject& o, int index) {
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, index);
  o.SetName(std::string_view(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0));
}

void ScrollList::UpdateRectItem(int curLineIndex, bool forceRender) {
  if (curLineIndex < 0) return;
  startIndex = curLineIndex * maxPerLine;
  endIndex = std::min((curLineIndex + totalCount) * maxPerLine, childCount);
  const int window = std::max(0, endIndex - startIndex);
  contains.assign(static_cast<std::size_t>(window), -1);
  outOfContains.clear();
  // First pass: items whose entry is still in the window keep it, the others are hidden and become
  // free.
  for (std::size_t n = 0; n < items.size(); ++n) {
    engine::GameObject* o = items[n].Get();
    if (!o) continue;
    const int index = IndexOf(*o);
    if (index < startIndex || index >= endIndex) {
      o->SetActive(false);
      outOfContains.push_back(static_cast<int>(n));
    } else {
      o->SetActive(true);
      contains[static_cast<std::size_t>(index - startIndex)] = static_cast<int>(n);
    }
  }
  std::size_t nextFree = 0;
  for (int i = startIndex; i < endIndex; ++i) {
    const int shown = contains[static_cast<std::size_t>(i - startIndex)];
    if (shown < 0) {
      if (nextFree >= outOfContains.size()) break;
      const int n = outOfContains[nextFree++];
      engine::GameObject* o = items[static_cast<std::size_t>(n)].Get();
      contains[static_cast<std::size_t>(i - startIndex)] = n;
      o->SetActive(true);
      o->SetLocalPosition(PositionOf(i));
      Name(*o, i);
      if (onItemRender) onItemRender(i, o);
    } else if (forceRender && onItemRender) {
      onItemRender(i, items[static_cast<std::size_t>(shown)].Get());
    }
  }
  // The free items taken are gone from the list, earliest first.
  outOfContains.erase(outOfContains.begin(), outOfContains.begin() + static_cast<std::ptrdiff_t>(nextFree));
  scrollLineIndex = curLineIndex;
}

void ScrollList::OnValueChanged(engine::Vec2 vec) {
  Progress = std::clamp(IsVertical() ? vec.y : vec.x, 0.0f, 1.0f);
  const int line = GetCurLineIndex();
  if (line != scrollLineIndex) UpdateRectItem(line, false);
}

void ScrollList::ResetChildren() {
  items.clear();
  // The objects stay under the content, hidden, for CreateItem to pick up again.
  if (engine::GameObject* c = content.Get())
    for (std::size_t i = 0; i < c->ChildCount(); ++i) c->Child(i)->SetActive(false);
}

engine::GameObject* ScrollList::CreateItem(int index) {
  engine::GameObject* c = content.Get();
  engine::GameObject* o = nullptr;
  // Existing children are used before new ones are made, so a rebuild does not pile up clones.
  if (c->ChildCount() > static_cast<std::size_t>(index)) {
    o = c->Child(static_cast<std::size_t>(index));
  } else {
    o = engine::GameObject::Instantiate(*item.Get(), c, true);
    if (!o) return nullptr;
    o->SetLocalScale({1, 1, 1});
  }
  Name(*o, index);
  items.emplace_back(o);
  return o;
}

}  // namespace avg
