// Values crossing between C++ and Lua: round trips, Lua's view of C++ values,
// and the conversions that must be refused.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "tests/engine/lua/LuaFixture.h"

using engine::LuaState;
using engine::LuaValue;
using engine::Vec3;
using luatest::LuaTest;

namespace {

// Angry is 3 and not 1, so the round trip tells the enumerator's value from its position.
enum class Mood { Calm = 0, Angry = 3 };

// Sets v from C++, checks Lua's view of it, reads it back and compares.
template <typename T>
std::function<void(LuaState&)> Trip(T value, std::string luaCheck) {
  // The value and the check are captured by copy, because the closure runs after the case table is
  // built. T is fixed inside it, so rows of different types fit one std::function type.
  return [value, luaCheck](LuaState& lua) {
    ASSERT_TRUE(lua.Set("v", value));
    auto seen = lua.Run("return " + luaCheck, "check");
    // A failed ASSERT returns from this closure alone, which must therefore return void. The loop
    // over the cases goes on with the next row.
    ASSERT_TRUE(seen && !seen->empty());
    EXPECT_TRUE(seen->at(0).AsBool()) << "Lua saw it otherwise: " << luaCheck;
    auto back = lua.Get<T>("v");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == value);
    // Through a bound identity function as well, as an argument and a result.
    lua.Function("Same", [](T x) { return x; });
    // The value converts four times here: pushed as the argument, read as T by the bound function,
    // pushed as its result and read back as T. Same is bound again on each trip, so it has the
    // row's own type.
    auto again = lua.Call<T>("Same", value);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(*again == value);
  };
}

TEST_F(LuaTest, ValuesRoundTripThroughLua) {
  // The string with a zero byte needs its explicit length 3, since a std::string made from the
  // bare literal would end at the zero and hold just the letter a. The utf-8 row has two
  // characters of three bytes each, so # gives 6 and utf8.len gives 2.
  const struct {
    const char* name;
    std::function<void(LuaState&)> run;
  } cases[] = {
      {"true", Trip(true, "v == true")},
      {"false", Trip(false, "v == false")},
      {"int", Trip(42, "math.type(v) == 'integer' and v == 42")},
      {"negative int", Trip(-7, "v == -7")},
      {"int64 max", Trip(std::numeric_limits<std::int64_t>::max(), "v == math.maxinteger")},
      {"uint8", Trip(std::uint8_t{200}, "v == 200")},
      {"enum", Trip(Mood::Angry, "v == 3")},
      {"float", Trip(1.5f, "math.type(v) == 'float' and v == 1.5")},
      {"double", Trip(0.1, "v == 0.1")},
      {"string", Trip(std::string("text"), "v == 'text'")},
      {"string with zero", Trip(std::string("a\0b", 3), "#v == 3 and v:byte(2) == 0")},
      {"utf-8 string", Trip(std::string("\xE4\xBD\xA0\xE5\xA5\xBD"), "#v == 6 and utf8.len(v) == 2")},
      {"empty string", Trip(std::string(), "v == ''")},
      {"vec3", Trip(Vec3{1, 2.5f, -3}, "v.x == 1 and v.y == 2.5 and v.z == -3")},
      {"int array", Trip(std::vector<int>{1, 2, 3}, "#v == 3 and v[1] == 1 and v[3] == 3")},
      {"empty array", Trip(std::vector<int>{}, "type(v) == 'table' and next(v) == nil")},
      {"string array", Trip(std::vector<std::string>{"a", "b"}, "v[1] .. v[2] == 'ab'")},
      {"nested arrays", Trip(std::vector<std::vector<int>>{{1}, {2, 3}}, "v[2][2] == 3")},
      {"vec3 array", Trip(std::vector<Vec3>{{1, 0, 0}, {0, 1, 0}}, "v[2].y == 1")},
      {"string map", Trip(std::map<std::string, int>{{"a", 1}, {"b", 2}}, "v.a == 1 and v.b == 2")},
      {"unordered map", Trip(std::unordered_map<std::string, std::string>{{"k", "v"}}, "v.k == 'v'")},
      {"map of arrays", Trip(std::map<std::string, std::vector<bool>>{{"f", {true, false}}}, "v.f[2] == false")},
      {"optional set", Trip(std::optional<int>(5), "v == 5")},
      {"dynamic integer", Trip(LuaValue(3), "math.type(v) == 'integer'")},
      {"dynamic float", Trip(LuaValue(2.0), "math.type(v) == 'float'")},
      {"dynamic string", Trip(LuaValue("s"), "v == 's'")},
      {"dynamic bool", Trip(LuaValue(false), "v == false")},
      {"dynamic list", Trip(std::vector<LuaValue>{1, "two", true}, "v[1] == 1 and v[2] == 'two' and v[3]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(lua);
  }
  // A conversion can give the right value and still complain, so the log must be empty after all
  // the rows.
  EXPECT_TRUE(errors.lines.empty()) << errors.Last();
}

TEST_F(LuaTest, NilAndEmptyValuesCrossAsNil) {
  lua.Function("Maybe", [](std::optional<int> v) { return v ? *v * 2 : -1; });
  // A nil argument reaches a const char* parameter as a null pointer, so a function bound with one
  // has to expect null.
  lua.Function("IsEmpty", [](const char* s) { return s == nullptr; });
  ASSERT_TRUE(lua.Set("none", std::optional<int>()));
  ASSERT_TRUE(lua.Set("nothing", nullptr));
  // Maybe() passes nothing and Maybe(nil) passes nil. Both arrive as an empty optional and give
  // -1, while 4 is doubled to 8.
  EXPECT_EQ(Must("return none == nil, nothing == nil, Maybe(), Maybe(nil), Maybe(4), IsEmpty(nil), IsEmpty('x')"),
            (std::vector<LuaValue>{true, true, -1, -1, 8, true, false}));
  // Reading nil as an int gives no value, and the empty log checked next shows that this does not
  // count as an error.
  EXPECT_FALSE(lua.Get<int>("none"));
  EXPECT_TRUE(errors.lines.empty()) << errors.Last();
}

TEST_F(LuaTest, LuaValuesConvertToCpp) {
  Must(R"(
    whole = 3.0
    keys = { a = 1, [1] = 5, [true] = 2, b = 2 }
    point = { x = 4, y = 5 }
    dict = { name = 'n', level = 3, ratio = 0.5 }
    holes = { 1, 2, nil }
    huge = 1e300
  )");
  // 1e300 is far past the largest float, about 3.4e38, so infinity is the nearest thing a float
  // can hold.
  EXPECT_EQ(lua.Get<float>("huge"), std::numeric_limits<float>::infinity());  // not undefined behaviour
  EXPECT_EQ(lua.Get<int>("whole"), 3);  // a float with an integral value is an integer
  EXPECT_EQ(lua.Get<double>("point.x"), 4.0);
  // Only string keys make it into a string-keyed map.
  using IntMap = std::map<std::string, int>;
  // The entries under 1 and true are passed over without a logged error, as the empty log at the
  // end of the test confirms.
  EXPECT_EQ(lua.Get<IntMap>("keys"), (IntMap{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(lua.Get<Vec3>("point"), (Vec3{4, 5, 0}));  // a missing component is 0
  // Numbers read as text the way Lua writes them.
  using TextMap = std::map<std::string, std::string>;
  // level is an integer in Lua and so reads as 3, not 3.0.
  EXPECT_EQ(lua.Get<TextMap>("dict"), (TextMap{{"name", "n"}, {"level", "3"}, {"ratio", "0.5"}}));
  // The trailing nil stores nothing in the table, so the array ends after two elements.
  EXPECT_EQ(lua.Get<std::vector<int>>("holes"), (std::vector<int>{1, 2}));

  auto dynamic = lua.Get<LuaValue>("dict");
  ASSERT_TRUE(dynamic);
  EXPECT_EQ(dynamic->GetKind(), LuaValue::Kind::Table);
  using ValueMap = std::map<std::string, LuaValue>;
  // The number keeps its integer kind inside the dynamic value, so it equals LuaValue(3).
  EXPECT_EQ(dynamic->AsTable().As<ValueMap>()->at("level"), LuaValue(3));
  EXPECT_EQ(LuaValue(3.0).AsString(), "3.0");
  // 2.5 has no integral value, so AsInteger returns the fallback it was given, here -1.
  EXPECT_EQ(LuaValue(2.5).AsInteger(-1), -1);
  EXPECT_TRUE(errors.lines.empty()) << errors.Last();
}

TEST_F(LuaTest, ConversionsThatWouldLoseMeaningAreRefused) {
  // One bad part refuses the whole value: mixed has two good numbers and flags one good entry, yet
  // neither gives a partial result.
  Must(R"(
    half = 3.5
    numeric = '5'
    mixed = { 1, 'two', 3 }
    flags = { seen = 1, skipped = 'no' }
    bent = { x = 1, y = 'up' }
  )");
  const struct {
    const char* name;
    // The rows read different types, so each wraps its read in a closure that reports just whether
    // a value came out.
    std::function<bool()> read;
    const char* logged;
  } cases[] = {
      {"fraction as int", [&] { return lua.Get<int>("half").has_value(); }, "integer expected, got number"},
      {"numeric text as int", [&] { return lua.Get<int>("numeric").has_value(); }, "integer expected, got string"},
      {"bad element", [&] { return lua.Get<std::vector<int>>("mixed").has_value(); },
       "element 2: integer expected, got string"},
      {"bad entry", [&] { return lua.Get<std::map<std::string, int>>("flags").has_value(); },
       "field 'skipped': integer expected, got string"},
      {"bad vector", [&] { return lua.Get<Vec3>("bent").has_value(); }, "vector field y: number expected"},
      {"table as text", [&] { return lua.Get<std::string>("mixed").has_value(); }, "string expected, got table"},
      {"text as table", [&] { return lua.Get<engine::LuaTable>("numeric").has_value(); },
       "table expected, got string"},
  };
  for (const auto& c : cases) {
    // Cleared for each row because several expect the same words, integer expected, got string,
    // and an earlier row's line would satisfy a later one.
    errors.lines.clear();
    EXPECT_FALSE(c.read()) << c.name;
    EXPECT_TRUE(errors.Contains(c.logged)) << c.name << ": " << errors.Last();
  }
}

TEST_F(LuaTest, BoundFunctionsTakeEveryKindOfArgument) {
  // The string_view and the const char* do not own their text, so they are used up inside the
  // call, where the result is built as a new string.
  lua.Function("Describe", [](bool b, int i, std::int64_t big, float f, double d, std::string_view sv,
                              const char* cs, const std::string& s, Vec3 v, const std::vector<std::string>& list,
                              const std::map<std::string, int>& flags) {
    return engine::Format("{0} {1} {2} {3} {4} {5} {6} {7} ({8},{9},{10}) {11} {12}", b, i, big, f, d, sv, cs, s, v.x,
                          v.y, v.z, list.size(), flags.at("k"));
  });
  // 1 << 40 does not fit in 32 bits, so 1099511627776 in the text shows that the 64-bit argument
  // came through whole. 0.5 and 2.25 are exact in binary and print without rounding digits.
  EXPECT_EQ(One("return Describe(true, -2, 1 << 40, 0.5, 2.25, 'view', 'c', 'str', {x=1, y=2, z=3}, {'a', 'b'}, {k = 9})"),
            LuaValue("True -2 1099511627776 0.5 2.25 view c str (1,2,3) 2 9"));
}

}  // namespace
