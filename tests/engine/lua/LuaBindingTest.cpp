// C++ functions and classes seen from Lua: calls, members, construction and
// collection, inheritance, errors crossing the boundary, destroyed objects.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/engine/lua/LuaFixture.h"

using engine::LuaValue;
using luatest::LuaTest;

namespace {

int Add(int a, int b) { return a + b; }

// Counts live instances, so tests can tell that destructors ran.
struct Tracked {
  // Shared by all instances, so a test sets it to 0 before it starts counting.
  static inline int live = 0;
  Tracked() { ++live; }
  // Copies must count too. The implicit copy constructor would not increment, while the destructor
  // would still decrement, and the total would drift below zero.
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
};

class Counter {
 public:
  Counter() = default;
  explicit Counter(int start) : value_(start) {}
  int Get() const { return value_; }
  void Bump(int by) { value_ += by; }

 private:
  // Makes each Counter count as one live instance, including copies. Tracked has no move
  // constructor, so moving a Counter also goes through the counting copy.
  Tracked tracked_;
  int value_ = 0;
};

// An engine object: its handle tells Lua when it is gone.
class Widget : public engine::Identity {
 public:
  void Grow(int by) { size_ += by; }
  int GetSize() const { return size_; }
  void SetSize(int s) { size_ = s; }
  const std::string& Name() const { return name_; }

  int count = 0;
  std::string label = "w";

 private:
  int size_ = 1;
  std::string name_ = "widget";
};

class Shape {
 public:
  virtual ~Shape() = default;
  virtual double Area() const { return 0; }
  std::string Kind() const { return "shape"; }
  double scale = 1;
};

class Square : public Shape {
 public:
  explicit Square(double side) : side_(side) {}
  // Uses the scale inherited from Shape, so a script's write to the base field shows in the
  // result: side 3 with scale 2 gives 18.
  double Area() const override { return side_ * side_ * scale; }
  double Side() const { return side_; }

 private:
  double side_;
};

double AreaOf(const Shape& s) { return s.Area(); }

class LuaBinding : public LuaTest {
 protected:
  void SetUp() override {
    // The dots in a name create nested tables. Error messages use only the last part, so this
    // function is reported as 'Add'.
    lua.Function("Helper.Math.Add", &Add)
        .Function("Twice", [](double x) { return 2 * x; })
        .Function("Greet", [](std::string_view who, const char* punct) { return "hi " + std::string(who) + punct; });
    lua.Class<Counter>("Counter").Ctor<>().Ctor<int>().Method("Get", &Counter::Get).Method("Bump", &Counter::Bump);
    lua.Class<Widget>("Widget")
        .Method("Grow", &Widget::Grow)
        .Method("Describe", [](const Widget& w, const std::string& prefix) { return prefix + w.Name(); })
        .Property("Size", &Widget::GetSize, &Widget::SetSize)
        .Property("Name", &Widget::Name)
        .Field("count", &Widget::count)
        .Field("label", &Widget::label);
    // Shape gets no Ctor, and the test of bad uses relies on that for its Shape() case.
    lua.Class<Shape>("Shape").Method("Area", &Shape::Area).Method("Kind", &Shape::Kind).Field("scale", &Shape::scale);
    lua.Class<Square>("Square").Base<Shape>().Ctor<double>().Method("Side", &Square::Side);
    lua.Function("AreaOf", &AreaOf);
    // Takes a pointer so that it can receive null, which the test of destroyed objects uses.
    lua.Function("NameOf", [](Widget* w) { return w ? w->Name() : std::string("null"); });
  }
};

TEST_F(LuaBinding, ScriptsCallStaticFunctionsInNestedTables) {
  auto r = Must("return Helper.Math.Add(2, 3), Twice(1.25), Greet('you', '!')");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], LuaValue(5));
  EXPECT_EQ(r[1], LuaValue(2.5));
  EXPECT_EQ(r[2], LuaValue("hi you!"));
}

struct Panel {
  struct Item {
    int id = 7;
  };
  int width = 3;
};

TEST_F(LuaBinding, ClassTablesHoldStaticFunctionsAndNestedClasses) {
  // Functions are added to "Panel" both before and after the class itself is registered, and the
  // nested Panel.Item comes before its outer class. All of them must end up in one table that can
  // still be called as a constructor.
  lua.Function("Panel.Make", [](int w) { Panel p; p.width = w; return p; });
  lua.Class<Panel::Item>("Panel.Item").Ctor<>().Field("id", &Panel::Item::id);
  lua.Class<Panel>("Panel").Ctor<>().Field("width", &Panel::width);
  lua.Function("Panel.Default", [] { return Panel(); });
  auto r = Must("return Panel.Make(5).width, Panel().width, Panel.Item().id, Panel.Default().width");
  EXPECT_EQ(r, (std::vector<LuaValue>{5, 3, 7, 3}));
}

TEST_F(LuaBinding, ScriptsCallMethodsAndUsePropertiesOfANativeObject) {
  Widget w;
  // Setting a pointer exposes the native object itself, so the script's writes can be checked
  // directly on w. Size goes from 1 to 3 through Grow(2), then to 13.
  ASSERT_TRUE(lua.Set("w", &w));
  auto r = Must(R"(
    w:Grow(2)
    w.Size = w.Size + 10
    w.count = 3
    w.label = w.label .. '!'
    return w.Name, w.Size, w:Describe('my '), w.Missing
  )");
  EXPECT_EQ(w.GetSize(), 13);
  EXPECT_EQ(w.count, 3);
  EXPECT_EQ(w.label, "w!");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], LuaValue("widget"));
  EXPECT_EQ(r[1], LuaValue(13));
  EXPECT_EQ(r[2], LuaValue("my widget"));
  // Reading an unknown member gives nil, whereas writing to one that is not writable raises an
  // error, as the next test shows.
  EXPECT_TRUE(r[3].IsNil());

  // The same object pushed twice is one object to Lua.
  ASSERT_TRUE(lua.Set("w2", &w));
  EXPECT_EQ(One("return w == w2"), LuaValue(true));
  EXPECT_EQ(lua.Get<Widget*>("w"), &w);

  // Native code calls Lua with the object.
  Must("function sizeOf(x) return x.Size end");
  // A native call accepts the object by reference or by pointer.
  EXPECT_EQ(lua.Call<int>("sizeOf", w), 13);
  EXPECT_EQ(lua.Call<int>("sizeOf", &w), 13);
}

TEST_F(LuaBinding, BadUsesRaiseLuaErrorsThatScriptsCanCatch) {
  Widget w;
  lua.Set("w", &w);
  // Handing over a unique_ptr gives Lua ownership, unlike the raw pointer set for w.
  lua.Set("c", std::make_unique<Counter>(1));
  // Argument numbers leave out the object of a method call. In w:Grow('big') the string is
  // therefore #1, while w.Grow(3) passes 3 where the object belongs and is also reported as #1.
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"Helper.Math.Add('a', 1)", "bad argument #1 to 'Add' (integer expected, got string)"},
      {"Helper.Math.Add(1)", "bad argument #2 to 'Add' (integer expected, got no value)"},
      {"Helper.Math.Add(1.5, 1)", "integer expected, got number"},
      {"w.Name = 'x'", "Widget has no writable member 'Name'"},
      {"w.Grow(3)", "bad argument #1 to 'Grow' (Widget expected, got number)"},
      {"w:Grow('big')", "bad argument #1 to 'Grow' (integer expected, got string)"},
      {"AreaOf(w)", "bad argument #1 to 'AreaOf' (Shape expected, got Widget)"},
      {"c.Get(w)", "(Counter expected, got Widget)"},
      {"Counter(1, 2)", "Counter has no constructor taking 2 argument(s)"},
      {"Shape()", "Shape has no constructor taking 0 argument(s)"},
  };
  // pcall turns a raised error into false plus a message. If the code did not compile, load would
  // return nil and pcall would report a call of nil, which matches none of the expected messages.
  lua.Run("function try(code) local ok, err = pcall(load(code)) return ok, err end", "try");
  for (const auto& c : cases) {
    auto r = lua.CallAll("try", c.code);
    ASSERT_TRUE(r && r->size() == 2) << c.code;
    EXPECT_EQ((*r)[0], LuaValue(false)) << c.code;
    // Searches for a part of the message, since Lua may put the chunk position in front.
    EXPECT_NE((*r)[1].AsString().find(c.message), std::string::npos) << c.code << " -> " << (*r)[1].AsString();
  }
  // No failed call may have changed the object, and errors caught by the script must not reach the
  // log.
  EXPECT_EQ(w.GetSize(), 1);
  EXPECT_TRUE(errors.lines.empty()) << errors.Last();
}

TEST_F(LuaBinding, ObjectsConstructedInLuaAreCollected) {
  Tracked::live = 0;
  auto r = Must(R"(
    local a = Counter(5)
    local b = Counter.New()
    a:Bump(2)
    return a:Get() + b:Get()
  )");
  EXPECT_EQ(r.at(0), LuaValue(7));
  // Both counters are unreachable once the chunk has returned. Lua runs finalizers in one
  // collection and frees the finalized objects in a later one, hence the two calls.
  Must("collectgarbage() collectgarbage()");
  EXPECT_EQ(Tracked::live, 0);

  // An object returned by value lives on in Lua as a copy of its own.
  lua.Function("MakeCounter", [](int v) { return Counter(v); });
  Must("kept = MakeCounter(9)");
  // The C++ temporaries are already destroyed, so the one live instance is Lua's own copy.
  EXPECT_EQ(Tracked::live, 1);
  // The path "kept.Get" yields a plain function with no object bound to it, so the object is
  // passed as the first argument. The LuaValue is a temporary; keeping it in a variable could hold
  // the object alive past the collection below.
  EXPECT_EQ(lua.Call<int>("kept.Get", *lua.Get<LuaValue>("kept")), 9);
  Must("kept = nil collectgarbage() collectgarbage()");
  EXPECT_EQ(Tracked::live, 0);

  // So do objects inside a container returned by value.
  lua.Function("MakeCounters", [] { return std::vector<Counter>{Counter(1), Counter(2)}; });
  // Collecting before the elements are used shows that they do not depend on the vector, which is
  // already gone. The sum is 1 + 2 = 3.
  EXPECT_EQ(One("local list = MakeCounters() collectgarbage() return list[1]:Get() + list[2]:Get()"), LuaValue(3));
  Must("collectgarbage() collectgarbage()");
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(LuaBinding, ObjectsLeftToTheStateGoWithIt) {
  Tracked::live = 0;
  {
    // A separate state lets the test watch it close. The global table keeps both counters
    // reachable, so only closing the state can destroy them.
    engine::LuaState other;
    other.Class<Counter>("Counter").Ctor<int>();
    other.Run("keep = { Counter(1), Counter(2) }", "keep");
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(LuaBinding, AUniquePtrArgumentTakesTheObjectFromLua) {
  std::vector<std::unique_ptr<Counter>> kept;
  lua.Function("Keep", [&kept](std::unique_ptr<Counter> c) { kept.push_back(std::move(c)); });
  Tracked::live = 0;
  auto r = Must(R"(
    local c = Counter(3)
    Keep(c)
    collectgarbage() collectgarbage()
    local ok, err = pcall(function() return c:Get() end)
    local ok2, err2 = pcall(Keep, c)
    return err, err2
  )");
  // The script collects garbage after Keep, so the counter survives only because Lua has given up
  // ownership. The script's variable c remains but now counts as destroyed, both for a method call
  // and for a second Keep.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->Get(), 3);
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_NE(r.at(0).AsString().find("destroyed Counter"), std::string::npos) << r.at(0).AsString();
  EXPECT_NE(r.at(1).AsString().find("destroyed Counter"), std::string::npos) << r.at(1).AsString();

  // This object lives on the stack and Lua merely refers to it, so it cannot be moved into a
  // unique_ptr. The call fails before the lambda runs and kept stays at one entry.
  Counter native(1);
  lua.Set("native", &native);
  auto r2 = One("local ok, err = pcall(Keep, native) return err");
  EXPECT_NE(r2.AsString().find("owned by Lua expected"), std::string::npos) << r2.AsString();
  EXPECT_EQ(kept.size(), 1u);
}

TEST_F(LuaBinding, DerivedObjectsUseBaseMembers) {
  auto r = Must(R"(
    local s = Square(3)
    s.scale = 2
    return s:Area(), s:Side(), s:Kind(), AreaOf(s), s.scale
  )");
  ASSERT_EQ(r.size(), 5u);
  // 3 * 3 * 2 = 18. Area is bound on Shape, yet virtual dispatch reaches Square's override, and
  // AreaOf gets the same result through a Shape reference.
  EXPECT_EQ(r[0], LuaValue(18.0));
  EXPECT_EQ(r[1], LuaValue(3.0));
  EXPECT_EQ(r[2], LuaValue("shape"));
  EXPECT_EQ(r[3], LuaValue(18.0));
  EXPECT_EQ(r[4], LuaValue(2.0));

  Square sq(2);
  lua.Set("sq", &sq);
  EXPECT_EQ(lua.Get<Shape*>("sq"), static_cast<Shape*>(&sq));
  Shape plain;
  lua.Set("plain", &plain);
  // Conversion works only towards the base. A plain Shape is no Square, so the result is empty and
  // the mismatch is logged.
  EXPECT_FALSE(lua.Get<Square*>("plain"));
  EXPECT_TRUE(errors.Contains("Square expected, got Shape")) << errors.Last();
}

TEST_F(LuaBinding, AnExceptionInABoundFunctionBecomesALuaErrorAfterCleanUp) {
  Tracked::live = 0;
  lua.Function("Explode", [](const std::string& what) -> int {
    // Both locals are alive when the exception leaves the function. Lua built as C raises errors
    // with longjmp, which runs no destructors, so the binding has to finish C++ unwinding before
    // it raises the Lua error.
    Tracked local;
    std::string copy = what + " (with a long text so that the string owns heap memory)";
    throw std::runtime_error("exploded: " + copy);
  });
  auto r = Must(R"(
    local ok, err = pcall(Explode, 'boom')
    return ok, err
  )");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], LuaValue(false));
  const std::string err = r[1].AsString();
  EXPECT_NE(err.find("C++ exception in 'Explode'"), std::string::npos) << err;
  EXPECT_NE(err.find("exploded: boom"), std::string::npos) << err;
  EXPECT_EQ(Tracked::live, 0);  // the local's destructor ran

  // Uncaught, it fails the native call with the traceback logged.
  EXPECT_FALSE(lua.Call<int>("Explode", "again"));
  EXPECT_TRUE(errors.Contains("exploded: again")) << errors.Last();
  EXPECT_TRUE(errors.Contains("stack traceback")) << errors.Last();
  EXPECT_EQ(Tracked::live, 0);
  // The state must remain usable after a failed call.
  EXPECT_EQ(lua.Call<int>("Helper.Math.Add", 1, 1), 2);
}

TEST_F(LuaBinding, ADestroyedEngineObjectReadsAsAbsent) {
  // C++ keeps ownership here, so the test can destroy the object while Lua still holds a reference
  // to it.
  auto w = std::make_unique<Widget>();
  lua.Set("w", w.get());
  lua.Class<engine::GameObject>("GameObject").Property("name", &engine::GameObject::Name);
  auto go = engine::GameObject::CreateDetached("Stage");
  lua.Set("go", go.get());
  // Fetches the method while the object is alive. Calling it later shows that the check happens in
  // the call itself and not just in the member lookup.
  Must("cached = w.Grow");
  auto before = Must("return IsNull(w), engine.IsAlive(w), go.name, IsNull(go), IsNull(nil), IsNull(1)");
  EXPECT_EQ(before, (std::vector<LuaValue>{false, true, "Stage", false, true, false}));

  w.reset();
  go.reset();
  auto after = Must(R"(
    local _, call = pcall(function() w:Grow(1) end)
    local _, cachedCall = pcall(cached, w, 1)
    local _, read = pcall(function() return w.Size end)
    local _, write = pcall(function() w.Size = 1 end)
    return IsNull(w), engine.IsAlive(w), IsNull(go), call, cachedCall, read, write, NameOf(w), tostring(go)
  )");
  ASSERT_EQ(after.size(), 9u);
  EXPECT_EQ(after[0], LuaValue(true));
  EXPECT_EQ(after[1], LuaValue(false));
  EXPECT_EQ(after[2], LuaValue(true));
  EXPECT_NE(after[3].AsString().find("attempt to use a destroyed Widget (in 'Widget:Grow')"), std::string::npos)
      << after[3].AsString();
  EXPECT_NE(after[4].AsString().find("destroyed Widget"), std::string::npos) << after[4].AsString();
  EXPECT_NE(after[5].AsString().find("attempt to read 'Size' of a destroyed Widget"), std::string::npos)
      << after[5].AsString();
  EXPECT_NE(after[6].AsString().find("attempt to write 'Size' of a destroyed Widget"), std::string::npos)
      << after[6].AsString();
  EXPECT_EQ(after[7], LuaValue("null"));  // a Widget* parameter receives nullptr
  EXPECT_EQ(after[8], LuaValue("GameObject (destroyed)"));
  // An optional that holds nullptr differs from an empty one: the global exists and has the right
  // type, but its object is gone. A value of the wrong type gives an empty optional instead.
  EXPECT_EQ(lua.Get<Widget*>("w"), std::optional<Widget*>(nullptr));
  EXPECT_EQ(lua.Get<engine::GameObject*>("go"), std::optional<engine::GameObject*>(nullptr));
}

TEST_F(LuaBinding, CallbacksCrossBothWays) {
  // These hold Lua functions, so they must not outlive the state. As locals they are destroyed
  // before the fixture's lua member.
  std::function<double(double, double)> blend;
  std::function<void()> onDone;
  lua.Function("SetBlend", [&blend](std::function<double(double, double)> f) { blend = std::move(f); });
  lua.Function("OnDone", [&onDone](std::function<void()> f) { onDone = std::move(f); });
  Must(R"(
    SetBlend(function(a, b) if a < 0 then error('negative') end return a * 0.5 + b end)
    OnDone(function() done = (done or 0) + 1 end)
  )");
  ASSERT_TRUE(blend && onDone);
  // 4 * 0.5 + 1 = 3. The call after the failing one gives 2 * 0.5 + 0 = 1, so one error does not
  // disable the callback.
  EXPECT_EQ(blend(4, 1), 3.0);
  EXPECT_EQ(blend(-1, 1), 0.0);  // the error is logged, the result is the default
  EXPECT_TRUE(errors.Contains("negative")) << errors.Last();
  EXPECT_EQ(blend(2, 0), 1.0);
  onDone();
  onDone();
  EXPECT_EQ(lua.Get<int>("done"), 2);

  int seen = 0;
  // The lambda adds to seen and returns the running total, so the calls give 2 and then 2 + 3 = 5.
  lua.Set("notify", std::function<int(int)>([&seen](int v) { return seen += v; }));
  EXPECT_EQ(One("notify(2) return notify(3)"), LuaValue(5));
  EXPECT_EQ(seen, 5);
  std::function<int(int)> none;
  // An empty std::function arrives in Lua as nil, so a script can test for a missing callback
  // before calling it.
  lua.Set("none", none);
  EXPECT_EQ(One("return none == nil"), LuaValue(true));
}

}  // namespace
