#pragma once
// A list of any length in a grid of equally sized items on a scroll view,
// keeping only the lines in view (plus one) alive. Lines are rows of
// maxPerLine items in a Vertical list and columns in a Horizontal one. When
// scrolling changes the first visible line, the items that left the window
// move to the entries that entered it, take the entry's index as their name
// and go to the owner's render callback; the owner keeps the data.
//
// The content must hold nothing but item objects: its n-th child becomes
// item n. Scrolling never makes or destroys objects and, once the window's
// items exist, allocates nothing.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace avg {

enum class Arrangement : int { Horizontal = 0, Vertical = 1 };
enum class HorizontalAlign : int { Left = 0, Middle = 1, Right = 2 };
enum class VerticalAlign : int { Top = 0, Middle = 1, Bottom = 2 };

class ScrollList : public engine::Component {
 public:
  using OnItemRender = std::function<void(int index, engine::GameObject* child)>;

  OnItemRender onItemRender;
  Arrangement arrangement = Arrangement::Vertical;
  float rowSpace = 0;
  float columuSpace = 0;
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  float marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
  float Progress = 0;

  void Init(int _maxperline, int _totalcount, int _maxcount, engine::GameObject* child, OnItemRender _handle);
  void ReBuild();
  void SetItem(engine::GameObject* child);
  void SetChildCount(int value, bool forceRender);
  void SetViewPort(engine::Vec2 port);
  void SetMaxPerLine(int max);
  void AddChild(int index);
  void RemoveChild(int index);
  void BackTop();
  void BackBottom();
  // Scrolls to entry `value` of the list's length; a list without entries
  // stays at its start.
  void ChangeLocalPosition(float value);
  void RefreshViewItem();
  int GetScrollLineIndex() const { return scrollLineIndex; }
  void OnValueChanged(engine::Vec2 vec);
  void SetArrangement(int arr) { arrangement = static_cast<Arrangement>(arr); }
  void SetHorizontal(int h) { horizontalAlign = static_cast<HorizontalAlign>(h); }
  void SetVerticle(int v) { verticalAlign = static_cast<VerticalAlign>(v); }

  int MaxPerLine() const { return maxPerLine; }
  engine::GameObject* Child() const { return item.Get(); }
  int ChildCount() const { return childCount; }
  engine::Vec2 ViewPort() const { return viewPort; }

  // For tests, tools and benchmarks.
  int TotalCount() const { return totalCount; }
  int StartIndex() const { return startIndex; }
  int EndIndex() const { return endIndex; }
  std::size_t ItemCount() const { return items.size(); }
  engine::GameObject* Content() const { return content.Get(); }

 private:
  void _Init();
  int GetCurLineIndex() const;
  void UpdateRectItem(int curLineIndex, bool forceRender);
  void ResetChildren();
  engine::GameObject* CreateItem(int index);
  engine::Vec3 PositionOf(int index) const;
  static int IndexOf(const engine::GameObject& item);
  static void Name(engine::GameObject& item, int index);
  bool IsVertical() const { return arrangement == Arrangement::Vertical; }

  engine::Ref<engine::GameObject> item;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Vec2 viewPort{};
  engine::Ref<engine::GameObject> content;
  engine::Vec2 itemSize{};
  std::vector<engine::Ref<engine::GameObject>> items;
  // The window's entries, from startIndex on: the position in `items` of the
  // item showing each, or -1.
  std::vector<int> contains;
  std::vector<int> outOfContains;
  int childCount = 0;
  int scrollLineIndex = 0;
  int totalCount = 0;
  engine::Vec2 startPos{};
  int startIndex = 0, endIndex = 0;
  int maxPerLine = 1;
  bool initialised = false;
};

}  // namespace avg
