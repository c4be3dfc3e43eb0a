// The form base: a new form's state, form keys, what each show and hide
// operation does to the form and to its object, and the hierarchy helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/OmbraHelper.h"

namespace formstest {
namespace {

using avg::BaseUIForm;

// Two empty forms that differ from the base only in their names, one in mixed case and one already
// in lower case, so that key building can be checked on both.
class UIMarchingSelk : public BaseUIForm {};
class uiloading : public BaseUIForm {};

TEST(BaseUIFormTest, NewFormIsNotShownAndHasNoObject) {
  avg::BG form;
  EXPECT_FALSE(form.isActive());
  EXPECT_EQ(form.transform(), nullptr);
  EXPECT_EQ(form.id, -1);
  EXPECT_FALSE(form.data.has_value());
  // Read before Collect() has run, which is where forms such as those in FormsFixture.h choose
  // their layer, so these are the values a form has if it sets nothing.
  EXPECT_FALSE(form.CurrentUIType().IsClearStack);
  EXPECT_EQ(form.CurrentUIType().UIForms_Type, avg::UIFormType::Normal);
  EXPECT_EQ(form.CurrentUIType().UIForms_ShowMode, avg::UIFormShowMode::Normal);
  EXPECT_EQ(form.CurrentUIType().UIForm_LucencyType, avg::UIFormLucenyType::Lucency);
  EXPECT_EQ(form.GetFormShowMode(), avg::UIFormShowMode::Normal);
  EXPECT_FALSE(form.GetPreLoadList().has_value());
  EXPECT_TRUE(form.isAutoClear());
  EXPECT_TRUE(form.isOpenMask());
}

// The key carries no namespace: avg::BG gives "bg". Two form classes whose names differ only in
// case would therefore share one key.
TEST(BaseUIFormTest, KeyIsTheClassNameInLowerCase) {
  EXPECT_EQ(UIMarchingSelk().UIName(), "uimarchingselk");
  EXPECT_EQ(uiloading().UIName(), "uiloading");
  EXPECT_EQ(avg::BG().UIName(), "bg");
  EXPECT_EQ(BaseUIForm::KeyOf(typeid(UIMarchingSelk)), "uimarchingselk");
  avg::FormClass type = avg::FormClass::Of<UIMarchingSelk>();
  EXPECT_EQ(type.Key(), "uimarchingselk");
  std::shared_ptr<BaseUIForm> made = type.Create();
  ASSERT_NE(made, nullptr);
  // Create() hands back a base pointer, so the cast proves that the object behind it is the
  // requested class and not a plain BaseUIForm.
  EXPECT_NE(dynamic_cast<UIMarchingSelk*>(made.get()), nullptr);
}

// The form's flag and its object's active state are separate, so each row gives the object's
// starting state, the calls in order, and both results. In the TempHiding row, Display sets the
// flag, then TempHiding switches the object off and leaves the flag alone: object false, flag
// true.
TEST(BaseUIFormTest, OperationsSetTheFlagAndOnlySomeTouchTheObject) {
  enum Op { Display, Hiding, TempHiding, Redisplay, Freeze };
  struct Case {
    const char* what;
    bool objectActive;
    std::vector<Op> ops;
    bool wantObjectActive;
    bool wantIsActive;
  };
  const Case cases[] = {
      {"Display leaves an inactive object inactive", false, {Display}, false, true},
      {"Redisplay activates", false, {Redisplay}, true, true},
      {"Hiding leaves the object", true, {Display, Hiding}, true, false},
      {"TempHiding hides the object only", true, {Display, TempHiding}, false, true},
      {"Freeze keeps the object visible", false, {Display, Freeze}, true, false},
      {"Freeze then Redisplay", true, {Freeze, Redisplay}, true, true},
  };
  engine::Runtime rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form per row starts with the flag down, so a flag left up by an earlier row cannot
    // make this one pass.
    avg::BG form;
    engine::GameObject* o = engine::GameObject::Create("Form");
    o->SetActive(c.objectActive);
    form.gameObject = o;
    EXPECT_EQ(form.transform(), o);
    for (Op op : c.ops) {
      switch (op) {
        case Display: form.Display(); break;
        case Hiding: form.Hiding(); break;
        case TempHiding: form.TempHiding(); break;
        case Redisplay: form.Redisplay(); break;
        case Freeze: form.Freeze(); break;
      }
    }
    EXPECT_EQ(o->ActiveSelf(), c.wantObjectActive);
    EXPECT_EQ(form.isActive(), c.wantIsActive);
    engine::GameObject::DestroyImmediate(o);
    // The form is not told about the destruction; transform() has to notice by itself that the
    // object has gone.
    EXPECT_EQ(form.transform(), nullptr) << "a destroyed object reads as none";
  }
}

TEST(OmbraHelperTest, AddChildResetsTheChildToItsNewParentsOrigin) {
  engine::Runtime rt;
  engine::GameObject* parent = engine::GameObject::Create("Layer");
  // The parent sits away from the origin to show that the reset is local. A child that kept its
  // place in the world would end at (-40, -80, 3) instead of zero.
  parent->SetLocalPosition({50, 60, 0});
  engine::GameObject* child = engine::GameObject::Create("Form");
  child->SetLocalPosition({10, -20, 3});
  child->SetLocalScale({2, 0.5f, 0});
  child->SetLocalEuler({0, 180, 45});
  avg::OmbraHelper::AddChildNodeToParentNode(parent, child);
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_EQ(child->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(child->LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(child->LocalEuler(), (engine::Vec3{0, 0, 0}));
  avg::OmbraHelper::AddChildNodeToParentNode(parent, nullptr);  // nothing to move
}

TEST(OmbraHelperTest, FindAndCreateMakesAMissingChildOnly) {
  engine::Runtime rt;
  engine::GameObject* root = engine::GameObject::Create("Root");
  engine::GameObject* a = engine::GameObject::Create("A", root);
  engine::GameObject::Create("B", root);
  // A position other than zero would expose a found child being put through the same reset as a
  // newly attached one.
  a->SetLocalPosition({5, 5, 5});
  EXPECT_EQ(avg::OmbraHelper::FindAndCreateTheChildNode(root, "A"), a);
  EXPECT_EQ(a->LocalPosition(), (engine::Vec3{5, 5, 5})) << "a found child is left alone";
  engine::GameObject* made = avg::OmbraHelper::FindAndCreateTheChildNode(root, "C");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Parent(), root);
  // A and B hold 0 and 1, so the new node goes last and the existing order stays.
  EXPECT_EQ(made->SiblingIndex(), 2);
  EXPECT_EQ(avg::OmbraHelper::FindTheChildNode(root, "C"), made);
  // The plain lookup returns null for a missing name and creates nothing.
  EXPECT_EQ(avg::OmbraHelper::FindTheChildNode(root, "D"), nullptr);
  EXPECT_EQ(avg::OmbraHelper::FindTheChildNode(nullptr, "A"), nullptr);
  // With no parent to attach to, the result is null, not a node left at the top level.
  EXPECT_EQ(avg::OmbraHelper::FindAndCreateTheChildNode(nullptr, "A"), nullptr);
}

}  // namespace
}  // namespace formstest
