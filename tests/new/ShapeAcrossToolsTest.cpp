// A file the wizard writes must open in the editor on the shape the user chose: the signed width,
// length and height stored for each of the wizard's fifteen shapes select, under the editor's
// LM-63-2002 numbering, the editor's item of the same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "readers/VeldraMain.h"
#include "tools/edit/DataOps.h"
#include "tools/new/modNew.h"

namespace {

// The two lists spell a few names apart ("2002:" in front, "along"/"Along", "Perpendicular to").
std::string comparable(std::string s) {
  if (s.rfind("2002:", 0) == 0) s.erase(0, 5);
  for (std::size_t at; (at = s.find(" to ")) != std::string::npos;) s.replace(at, 4, " ");
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(ShapeAcrossTools, EveryWizardShapeOpensInTheEditorAsTheSameShape) {
  for (int shape = 0; shape < static_cast<int>(modNew::ShapeNames.size()); ++shape) {
    for (float sign : {1.0f, -1.0f}) {  // whatever sign was typed
      float w = 0, l = 0, h = 0;
      ASSERT_TRUE(modNew::gfnShapeDimensions(shape, sign * 1.5f, sign * 3, sign * 0.5f, w, l, h));
      VeldraMain::ScratchRecords.ReDim(1);
      PhotometricRecord& r = VeldraMain::ScratchRecords(1);
      r.Width = w, r.Length = l, r.Height = h;
      const int item = luminaireDimension::gfnShapeCode2002();
      ASSERT_GE(item, 0);
      ASSERT_LT(item, 15);
      EXPECT_EQ(comparable(DataOps::ShapeItems[item]), comparable(modNew::ShapeNames[shape]))
          << "wizard shape " << shape << " stored " << w << ", " << l << ", " << h;
    }
  }
}

}  // namespace
