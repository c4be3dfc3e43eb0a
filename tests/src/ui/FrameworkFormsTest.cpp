// The framework's mask form and back-button form on the main scene.
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "src/ui/UIMask.h"
#include "src/ui/UIMaskViewModel.h"
#include "src/ui/VqUIcommonUI.h"

namespace formstest {
namespace {

class FrameworkFormsTest : public FormsTest {};

TEST_F(FrameworkFormsTest, TheMaskFadesOutClosesItselfThenRunsItsAction) {
  std::vector<std::string> trace;
  avg::UIMaskViewModel model{false, nullptr};
  Open<avg::UIMask>(model);
  avg::UIMask* mask = Form<avg::UIMask>();
  ASSERT_NE(mask->MaskImage(), nullptr);
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 0) << "transparent once collected";
  EXPECT_EQ(mask->transform()->Parent(), LayerOf(UIFormType::Mask));

  // Fading in runs the action and leaves the form shown.
  model.isShow = true;
  model.ExecHandle = [&] { trace.push_back(mask->isActive() ? "in, shown" : "in, closed"); };
  mask->data = model;
  mask->RefreshView();
  ASSERT_TRUE(RunUntil([&] { return !trace.empty(); }, 60));
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 1);
  EXPECT_EQ(trace.back(), "in, shown");

  // Fading out closes the form first, then runs the action.
  model.isShow = false;
  model.ExecHandle = [&] { trace.push_back(mask->isActive() ? "out, shown" : "out, closed"); };
  mask->data = model;
  mask->RefreshView();
  ASSERT_TRUE(RunUntil([&] { return trace.size() == 2; }, 60));
  EXPECT_EQ(trace.back(), "out, closed");
  EXPECT_FLOAT_EQ(mask->MaskImage()->Alpha(), 0);

  // Other page data changes nothing.
  mask->data = 5;
  mask->RefreshView();
  rt->RunFrames(20);
  EXPECT_EQ(trace.size(), 2u);
  ui->ForceUnloadUI<avg::UIMask>();
}

TEST_F(FrameworkFormsTest, TheBackButtonClosesTheCommonForm) {
  Open<avg::VqUIcommonUI>();
  avg::VqUIcommonUI* form = Form<avg::VqUIcommonUI>();
  ASSERT_TRUE(form->isActive());
  engine::Button* back = form->transform()->Find("Back")->GetComponent<engine::Button>();
  back->Press();
  ASSERT_TRUE(RunUntil([&] { return !form->isActive(); }, 60));
  ui->ForceUnloadUI<avg::VqUIcommonUI>();
}

}  // namespace
}  // namespace formstest
