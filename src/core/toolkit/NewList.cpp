/*
 * Stores elements as std::any in one vector and converts them only when they are read. A getter
 * takes the lock, finds the element through At, gives a default for an empty one, returns a
 * matching kind directly and passes number conversions to NumberOf. The integer getters then round
 * with RoundEven and check the range with Checked. Equal and ToText are static and take no lock,
 * since they look only at the values passed in.
 */
#include "src/core/toolkit/NewList.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "engine/core/Format.h"

namespace avg::Toolkit {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

template <typename T>
const T* As(const std::any& v) {
  // The pointer form of any_cast gives nullptr on a mismatch instead of throwing, so callers can
  // test one kind after another. The match is exact: an int element is not found as std::int64_t.
  return std::any_cast<T>(&v);
}

// The number an element stands for; throws for what is no number.
double NumberOf(const std::any& v) {
  if (auto* b = As<bool>(v)) return *b ? 1 : 0;
  if (auto* i = As<int>(v)) return *i;
  if (auto* l = As<std::int64_t>(v)) return static_cast<double>(*l);
  if (auto* u = As<std::uint8_t>(v)) return *u;
  if (auto* u = As<std::uint32_t>(v)) return *u;
  if (auto* f = As<float>(v)) return *f;
  if (auto* d = As<double>(v)) return *d;
  const std::string* s = As<std::string>(v);
  std::string copy;
  if (!s) {
    // A C string is copied so that both text kinds go through the one parse below.
    if (auto* c = As<const char*>(v)) copy = *c, s = &copy;
  }
  if (s) {
    std::string_view text = *s;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so "+5" has to lose its sign first to give
    // 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double out = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The parse must use up the whole text: "12abc" stops early and throws, as does a text of
    // spaces only.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
      throw std::invalid_argument(engine::Format("'{0}' is not a number", *s));
    return out;
  }
  throw std::invalid_argument("the element is of a kind that does not convert to a number");
}

template <typename T>
T Checked(double rounded) {
  // The test is negated so that NaN, for which both comparisons are false, is rejected before the
  // cast.
  if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<T>::max())))
    throw std::invalid_argument("the value is outside the range of the wanted kind");
  return static_cast<T>(rounded);
}

// Halves go to the even neighbour, as the general conversion does.
double RoundEven(double v) {
  double r = std::round(v);
  // std::round moves halves away from zero, so exact halves are redone here: 2.5 gives 2 *
  // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  return r;
}

}  // namespace

NewListPtr NewList::Create() { return std::make_shared<NewList>(); }

NewListPtr NewList::Create(std::vector<std::any> args) {
  NewListPtr list = Create();
  list->m_items = std::move(args);
  return list;
}

NewListPtr NewList::Create(const NewListPtr& list) {
  if (!list) throw std::invalid_argument("NewList.Create: the list must be present");
  return list;
}

NewList& NewList::Insert(std::any val) {
  Lock lock(m_lock);
  m_items.push_back(std::move(val));
  return *this;
}

// Appends all values under one lock, so another thread sees either none of them or the whole
// group.
NewList& NewList::Insert(const std::vector<std::any>& args) {
  Lock lock(m_lock);
  m_items.insert(m_items.end(), args.begin(), args.end());
  return *this;
}

// Kinds must match before values are compared, so an int 1 and a double 1.0 are unequal. Strings
// compare by content, lists and maps by pointer: two separate lists with the same elements differ.
// Two empty elements are equal.
bool NewList::Equal(const std::any& a, const std::any& b) {
  if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
  if (a.type() != b.type()) return false;
  if (auto* s = As<std::string>(a)) return *s == *As<std::string>(b);
  if (auto* l = As<NewListPtr>(a)) return *l == *As<NewListPtr>(b);
  if (auto* m = As<std::shared_ptr<ValueMap>>(a)) return *m == *As<std::shared_ptr<ValueMap>>(b);
  try {
    return NumberOf(a) == NumberOf(b);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

bool NewList::Contains(const std::any& o) const {
  Lock lock(m_lock);
  for (const std::any& v : m_items)
    if (Equal(v, o)) return true;
  return false;
}

std::size_t NewList::Count() const {
  Lock lock(m_lock);
  return m_items.size();
}

void NewList::Clear() {
  Lock lock(m_lock);
  m_items.clear();
}

void NewList::RemoveAt(std::size_t i) {
  Lock lock(m_lock);
  // Called for its range check alone: it throws before erase could be given an iterator past the
  // end.
  At(i);
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
}

void NewList::Set(std::size_t i, std::any val) {
  Lock lock(m_lock);
  At(i);
  m_items[i] = std::move(val);
}

// Takes no lock itself, so the caller must hold m_lock, and must keep it for as long as it uses
// the returned reference.
const std::any& NewList::At(std::size_t i) const {
  if (i >= m_items.size())
    throw std::out_of_range(engine::Format("index {0} is outside a list of {1}", i, m_items.size()));
  return m_items[i];
}

std::any NewList::GetObject(std::size_t i) const {
  Lock lock(m_lock);
  return At(i);
}

bool NewList::GetBool(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return false;
  if (auto* b = As<bool>(v)) return *b;
  // Text is matched against these six spellings and never parsed as a number, so the string "1"
  // throws while the int 1 gives true.
  if (auto* s = As<std::string>(v)) {
    if (*s == "true" || *s == "True" || *s == "TRUE") return true;
    if (*s == "false" || *s == "False" || *s == "FALSE") return false;
    throw std::invalid_argument(engine::Format("'{0}' is not a boolean", *s));
  }
  return NumberOf(v) != 0;
}

std::uint8_t NewList::GetByte(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return 0;
  if (auto* b = As<std::uint8_t>(v)) return *b;
  // Rounding comes before the range check: 254.5 becomes 254 and fits, but 255.5 becomes 256 and
  // throws.
  return Checked<std::uint8_t>(RoundEven(NumberOf(v)));
}

std::int32_t NewList::GetInt(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return 0;
  if (auto* n = As<std::int32_t>(v)) return *n;
  return Checked<std::int32_t>(RoundEven(NumberOf(v)));
}

double NewList::GetLong(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return 0;
  // A double skips the rounding, so 2.5 stays 2.5, while a float 2.5 or the text "2.5" comes back
  // as 2.
  if (auto* d = As<double>(v)) return *d;
  return static_cast<double>(Checked<std::int64_t>(RoundEven(NumberOf(v))));
}

double NewList::GetDouble(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return 0;
  if (auto* d = As<double>(v)) return *d;
  return NumberOf(v);
}

std::string NewList::ToText(const std::any& v) {
  if (!v.has_value()) return "";
  if (auto* s = As<std::string>(v)) return *s;
  if (auto* c = As<const char*>(v)) return *c ? *c : "";
  if (auto* b = As<bool>(v)) return *b ? "True" : "False";
  if (auto* d = As<double>(v)) {
    char buf[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same value.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, ec == std::errc() ? end : buf);
  }
  // Floats are written as floats: widened to double first, 0.1f would show the extra digits of its
  // binary value instead of "0.1".
  if (auto* f = As<float>(v)) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, ec == std::errc() ? end : buf);
  }
  if (As<NewListPtr>(v)) return "Toolkit.NewList";
  if (As<std::shared_ptr<ValueMap>>(v)) return "Hashtable";
  try {
    // The number kinds left here are all integers, so the cast drops no fraction, and a
    // std::uint8_t of 65 prints as "65" rather than as a character.
    return engine::Format("{0}", static_cast<std::int64_t>(NumberOf(v)));
  } catch (const std::invalid_argument&) {
    return v.type().name();
  }
}

std::string NewList::GetString(std::size_t i) const {
  Lock lock(m_lock);
  return ToText(At(i));
}

NewListPtr NewList::GetList(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  // The new list is not stored in the element, so what a caller adds to it does not show up here.
  if (!v.has_value()) return Create();
  if (auto* l = As<NewListPtr>(v)) return *l;
  return nullptr;
}

std::shared_ptr<ValueMap> NewList::GetMap(std::size_t i) const {
  Lock lock(m_lock);
  const std::any& v = At(i);
  if (!v.has_value()) return std::make_shared<ValueMap>();
  if (auto* m = As<std::shared_ptr<ValueMap>>(v)) return *m;
  return nullptr;
}

// A remainder adds one page: 7 elements in pages of 3 give 2 + 1 = 3, and an empty list gives 0.
int NewList::PageCount(int pageSize) const {
  if (pageSize == 0) throw std::invalid_argument("PageCount needs a page size other than 0");
  int count = static_cast<int>(Count());
  return count / pageSize + (count % pageSize != 0 ? 1 : 0);
}

NewListPtr NewList::GetPage(int page, int pageSize) const {
  Lock lock(m_lock);
  NewListPtr out = Create();
  // Pages count from 0, and the product is formed in long long so that large arguments do not
  // overflow int. With 7 elements and a page size of 3, page 2 starts at 6 and holds one element.
  const long long start = static_cast<long long>(page) * pageSize;
  if (start < 0 || start >= static_cast<long long>(m_items.size()) || pageSize <= 0) return out;
  for (long long k = start; k < static_cast<long long>(m_items.size()) && k < start + pageSize; ++k)
    out->m_items.push_back(m_items[static_cast<std::size_t>(k)]);
  return out;
}

}  // namespace avg::Toolkit
