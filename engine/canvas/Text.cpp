/*
 * Setters only mark the cached layout stale; Layout() rebuilds it through LayoutText when it is
 * next asked for. LayoutText splits the text into styled runs, cuts those into pieces, and at each
 * line break hands the gathered pieces to a greedy wrapper that fills lines through LineBuilder.
 * Lines are built relative to their own left edge, and only after truncation are they moved into
 * the box by alignment. The preferred sizes run the same layout without using the cache.
 */
#include "engine/canvas/Text.h"

#include <algorithm>

#include "engine/canvas/TextMetrics.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------- settings

void Text::SetText(std::string text) {
  // Setting the same text every frame costs no new layout.
  if (text == text_) return;
  text_ = std::move(text);
  Dirty();
}

void Text::SetFont(std::shared_ptr<Font> f) {
  font_ = std::move(f);
  Dirty();
}

void Text::SetFontSize(int size) {
  if (size < 1) size = 1;
  if (size == fontSize_) return;
  fontSize_ = size;
  Dirty();
}

void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  Dirty();
}

void Text::SetAlignment(int a) {
  // The number is checked before the cast because LayoutText derives the row and column from it by
  // division by 3.
  if (a < 0 || a > 8) {
    Log::Error(Format("Text alignment {0} is not 0..8; kept {1}", a, static_cast<int>(alignment_)));
    return;
  }
  SetAlignment(static_cast<TextAnchor>(a));
}

void Text::SetSupportRichText(bool on) {
  richText_ = on;
  Dirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  hWrap_ = m;
  Dirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode m) {
  vWrap_ = m;
  Dirty();
}

void Text::SetLineSpacing(float s) {
  lineSpacing_ = s;
  Dirty();
}

void Text::SetFontStyle(unsigned style) {
  style_ = style;
  Dirty();
}

// The reference points into the cache, so its contents change with the next rebuild; copy whatever
// must outlive that.
const TextLayout& Text::Layout() const {
  Rect box = OwnerPtr() ? Owner().LocalRect() : Rect{};
  Vec2 size{box.width, box.height};
  Color color = DrawColor();
  // Size, tint and metrics can change without a call to a setter here, so they are compared on
  // each call instead of relying on Dirty().
  if (cacheValid_ && size == cacheSize_ && color == cacheColor_ && cacheMetrics_ == TextMetricsVersion()) return cache_;
  TextLayoutSettings s;
  s.font = font_.get();
  s.size = fontSize_;
  s.style = style_;
  s.alignment = alignment_;
  s.richText = richText_;
  s.wrap = hWrap_ == HorizontalWrapMode::Wrap;
  s.truncate = vWrap_ == VerticalWrapMode::Truncate;
  s.lineSpacing = lineSpacing_;
  s.color = color;
  cache_ = LayoutText(text_, box, s);
  cacheValid_ = true;
  cacheSize_ = size;
  cacheColor_ = color;
  cacheMetrics_ = TextMetricsVersion();
  return cache_;
}

// With wrapping and truncation off the box has no effect on the width, so an empty one will do.
// Colour and alignment are left out because they do not change the size.
float Text::PreferredWidth() const {
  TextLayoutSettings s;
  s.font = font_.get();
  s.size = fontSize_;
  s.style = style_;
  s.richText = richText_;
  s.wrap = false;
  s.truncate = false;
  s.lineSpacing = lineSpacing_;
  return LayoutText(text_, Rect{0, 0, 0, 0}, s).width;
}

// The result depends on the rect's current width when wrapping is on, so set the width before
// asking for the height.
float Text::PreferredHeight() const {
  Rect box = OwnerPtr() ? Owner().LocalRect() : Rect{};
  TextLayoutSettings s;
  s.font = font_.get();
  s.size = fontSize_;
  s.style = style_;
  s.richText = richText_;
  s.wrap = hWrap_ == HorizontalWrapMode::Wrap;
  s.truncate = false;
  s.lineSpacing = lineSpacing_;
  return LayoutText(text_, box, s).height;
}

// ---------------------------------------------------------------- layout

namespace {

// A piece of one run that wrapping never splits (except a piece too long
// for a line on its own, which is split between characters).
struct Piece {
  std::size_t run;
  // Points into the run's own string, so the runs must not change while pieces are waiting.
  std::string_view text;
  float width;
  bool space;
  bool breakBefore;  // a line may end before this piece
};

// A no-break space (U+00A0) is not listed, so it stays inside its word.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Collects pieces into the current line and moves it to the output on End(). Run positions count
// from the line's left edge until alignment shifts them.
struct LineBuilder {
  const TextMetrics& metrics;
  const TextLayoutSettings& s;
  const std::vector<TextRun>& runs;
  std::vector<TextLayoutLine>& lines;
  TextLayoutLine cur;
  float curWidth = 0;
  std::size_t curRun = static_cast<std::size_t>(-1);
  bool hasContent = false;

  float LineHeightOf(int size) const { return metrics.LineHeight(s.font, size) * s.lineSpacing; }

  void Add(const Piece& p) {
    const TextRun& r = runs[p.run];
    // Neighbouring pieces of one run merge, so a line holds one entry per stretch of equal style
    // instead of one per word.
    if (!cur.runs.empty() && curRun == p.run) {
      cur.runs.back().text.append(p.text);
      cur.runs.back().width += p.width;
    } else {
      cur.runs.push_back(TextLayoutRun{std::string(p.text), r.color, r.style, r.size, curWidth, p.width});
      curRun = p.run;
    }
    // The largest font size on the line sets its height.
    cur.height = std::max(cur.height, LineHeightOf(r.size));
    curWidth += p.width;
    hasContent = true;
  }

  void End() {
    // Trailing spaces take no room at the end of a line.
    while (!cur.runs.empty()) {
      TextLayoutRun& last = cur.runs.back();
      std::size_t keep = last.text.size();
      while (keep > 0 && (last.text[keep - 1] == ' ' || last.text[keep - 1] == '\t')) --keep;
      if (keep == last.text.size()) break;
      float trimmed = metrics.Width(s.font, last.size, last.style, std::string_view(last.text).substr(keep));
      last.text.erase(keep);
      last.width = std::max(0.0f, last.width - trimmed);
      // A run that was nothing but spaces is removed and the run before it is trimmed in turn. The
      // height those spaces gave the line stays.
      if (!last.text.empty()) break;
      cur.runs.pop_back();
    }
    float w = 0;
    for (auto& r : cur.runs) w = std::max(w, r.x + r.width);
    cur.width = w;
    // A blank line, as between two line breaks, still takes the height of the base font size.
    if (cur.height == 0) cur.height = LineHeightOf(s.size);
    lines.push_back(std::move(cur));
    cur = TextLayoutLine{};
    curWidth = 0;
    curRun = static_cast<std::size_t>(-1);
    hasContent = false;
  }
};

}  // namespace

TextLayout LayoutText(std::string_view text, const Rect& box, const TextLayoutSettings& s) {
  const TextMetrics& metrics = CurrentTextMetrics();
  std::vector<TextRun> runs;
  if (s.richText) {
    runs = ParseRichText(text, s.color, s.size);
  } else {
    runs.push_back(TextRun{std::string(text), s.color, 0, s.size});
  }
  // Styles combine: the base style is added to whatever a run already has.
  for (TextRun& r : runs) r.style |= s.style;

  TextLayout out;
  if (text.empty()) return out;
  LineBuilder lb{metrics, s, runs, out.lines, {}};
  const float maxWidth = box.width;

  // Pieces of one paragraph (text between line breaks), wrapped greedily.
  std::vector<Piece> pieces;
  auto flushParagraph = [&] {
    // Group pieces into unbreakable words.
    std::size_t i = 0;
    while (i < pieces.size()) {
      std::size_t j = i + 1;
      float w = pieces[i].width;
      while (j < pieces.size() && !pieces[j].breakBefore) w += pieces[j].width, ++j;
      bool isSpace = pieces[i].space;
      // Spaces never start a new line here; they may hang past the edge and End() trims them. With
      // 5 units per character and a box of 30, "aaa bbb" reaches 20 after the space, "bbb" would
      // make 35, so it moves down and the first line ends 15 wide. The 0.01 absorbs float
      // rounding, so a text exactly as wide as the box still fits.
      if (s.wrap && lb.hasContent && !isSpace && lb.curWidth + w > maxWidth + 0.01f) lb.End();
      if (s.wrap && !lb.hasContent && isSpace && !lb.lines.empty() && i > 0) {
        i = j;  // a wrapped line does not start with the space it broke at
        continue;
      }
      if (s.wrap && !isSpace && w > maxWidth + 0.01f) {
        // Too long for any line: break between characters.
        for (std::size_t k = i; k < j; ++k) {
          const Piece& p = pieces[k];
          const TextRun& r = runs[p.run];
          std::size_t a = 0;
          while (a < p.text.size()) {
            std::size_t n = Utf8CharLength(p.text, a);
            std::string_view ch = p.text.substr(a, n);
            float cw = metrics.Width(s.font, r.size, r.style, ch);
            // Requiring content first puts at least one character on each line, even in a box
            // narrower than a character. At 5 units each in a box of 12, "aaaaa" becomes "aa",
            // "aa", "a".
            if (lb.hasContent && lb.curWidth + cw > maxWidth + 0.01f) lb.End();
            lb.Add(Piece{p.run, ch, cw, false, false});
            a += n;
          }
        }
      } else {
        for (std::size_t k = i; k < j; ++k) lb.Add(pieces[k]);
      }
      i = j;
    }
    pieces.clear();
    // Runs even with no pieces, so an empty paragraph gives a blank line and "a\n" gives two
    // lines.
    lb.End();
  };

  for (std::size_t ri = 0; ri < runs.size(); ++ri) {
    std::string_view rt = runs[ri].text;
    std::size_t i = 0;
    while (i < rt.size()) {
      // Dropping the carriage return makes "\r\n" a single break; alone it breaks no line.
      if (rt[i] == '\r') {
        ++i;
        continue;
      }
      if (rt[i] == '\n') {
        flushParagraph();
        ++i;
        continue;
      }
      char32_t c = Utf8Decode(rt, i);
      std::size_t n = Utf8CharLength(rt, i);
      bool space = IsSpace(c);
      bool wide = EstimatedTextMetrics::IsWide(c);
      // Narrow non-space characters gather into a word; spaces and wide
      // characters stand alone.
      std::size_t j = i + n;
      if (!space && !wide) {
        while (j < rt.size()) {
          char32_t d = Utf8Decode(rt, j);
          if (d == '\n' || d == '\r' || IsSpace(d) || EstimatedTextMetrics::IsWide(d)) break;
          j += Utf8CharLength(rt, j);
        }
      }
      std::string_view piece = rt.substr(i, j - i);
      bool breakBefore = true;
      if (!pieces.empty()) {
        const Piece& prev = pieces.back();
        // A word split only by a change of colour stays together.
        if (!space && !wide && !prev.space && i == 0 && prev.run != ri) {
          char32_t last = Utf8Decode(prev.text, prev.text.size() - 1);
          if (!EstimatedTextMetrics::IsWide(last) && (static_cast<unsigned char>(prev.text.back()) < 0x80)) breakBefore = false;
        }
      }
      pieces.push_back(Piece{ri, piece, metrics.Width(s.font, runs[ri].size, runs[ri].style, piece), space, breakBefore});
      i = j;
    }
  }
  flushParagraph();

  float total = 0;
  for (auto& l : out.lines) {
    total += l.height;
    out.width = std::max(out.width, l.width);
  }
  out.height = total;

  if (s.truncate) {
    float used = 0;
    std::size_t keep = 0;
    while (keep < out.lines.size() && used + out.lines[keep].height <= box.height + 0.01f) used += out.lines[keep++].height;
    out.lines.resize(keep);
    total = used;
  }

  // LowerCenter is 7, giving column 1 and row 2.
  int col = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top = box.yMax();
  // Half the free height goes above the text: a box of 100 with 40 of text starts 30 below the top
  // edge. Text taller than the box sticks out equally at both ends.
  if (row == 1) top = box.yMax() - (box.height - total) * 0.5f;
  if (row == 2) top = box.y + total;
  for (auto& l : out.lines) {
    float x = box.x;
    if (col == 1) x = box.x + (box.width - l.width) * 0.5f;
    if (col == 2) x = box.xMax() - l.width;
    for (auto& r : l.runs) r.x += x;
    l.top = top;
    top -= l.height;
  }
  return out;
}

}  // namespace engine
