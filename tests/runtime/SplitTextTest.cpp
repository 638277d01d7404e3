#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/SplitText.h"

namespace {

std::vector<std::string> Parts(const rt::Array1<std::string>& a) { return {a.begin(), a.end()}; }

struct SplitCase {
  std::string text;
  std::vector<std::string> parts;
  std::string textAfter;
};

}  // namespace

TEST(SplitText, Cases) {
  const std::string long300(300, 'L');
  const SplitCase cases[] = {
      {"a\\b\\c", {"a", "b", "c"}, "c"},
      {"", {""}, ""},
      {"abc", {"abc"}, "abc"},
      {"a\\", {"a", ""}, ""},
      {"\\\\", {"", "", ""}, ""},
      {"\\x", {"", "x"}, "x"},
      // Every part is cut to 255 characters; the text keeps its last part whole.
      {long300 + "\\" + long300, {std::string(255, 'L'), std::string(255, 'L')}, long300},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    rt::Array1<std::string> parts;
    rt::gfnSplitText(text, parts, '\\');
    EXPECT_EQ(Parts(parts), c.parts) << c.text.substr(0, 20);
    EXPECT_EQ(text, c.textAfter) << c.text.substr(0, 20);
  }
}

TEST(SplitText, DelimiterPastThe16BitRangeGivesOneEmptyPart) {
  // 32766 characters before the delimiter put it at 32767: still in range.
  std::string inRange = std::string(32766, 'a') + "\\b";
  rt::Array1<std::string> parts;
  rt::gfnSplitText(inRange, parts, '\\');
  EXPECT_EQ(parts.Count(), 2);
  EXPECT_EQ(parts(2), "b");

  std::string beyond = std::string(32767, 'a') + "\\b";
  rt::gfnSplitText(beyond, parts, '\\');
  EXPECT_EQ(Parts(parts), std::vector<std::string>{""});
}

TEST(SplitText, ManyDelimitersStayLinear) {
  // A long folder path of one-letter parts (as a hostile "Node" could be) splits quickly.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "a\\";
  rt::Array1<std::string> parts;
  rt::gfnSplitText(text, parts, '\\');
  EXPECT_EQ(parts.Count(), 200001);
  EXPECT_EQ(parts(200001), "");
}
