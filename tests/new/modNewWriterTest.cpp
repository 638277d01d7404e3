// The wizard's IES writer: byte-exact files for its edge cases (whatever the desktop's number
// form), the wrap at the format line's limit, and a file that the host's IES reader reads back
// into the record that was written.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "readers/VeldraMain.h"
#include "runtime/TextFile.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/new/modNew.h"

namespace {

// One lamp of 2000 lm, 37 vertical angles 0..90 and one horizontal angle, type C, feet.
PhotometricRecord downlight(const std::string& format = "IESNA:LM-63-2002") {
  PhotometricRecord r;
  r.Keywords.ReDim(2);
  r.Keywords(1) = format;
  r.Keywords(2) = "[TEST] 12345";
  r.NumLamps = 1, r.LumensPerLamp = 2000, r.Multiplier = 1, r.PhotometricType = 1, r.UnitsType = 1;
  r.BallastFactor = 1, r.InputWatts = 50;
  r.NumVertAngles = 37, r.NumHorAngles = 1;
  r.VertAngles.ReDim(37);
  // Row 37 gives 2.5 times 36, which is 90.
  for (int v = 1; v <= 37; ++v) r.VertAngles(v) = 2.5f * static_cast<float>(v - 1);
  r.HorAngles.ReDim(1);
  r.Candela.ReDim(1, 37);
  // Candela is indexed by horizontal angle first, then vertical. The values fall from 1000.125 to
  // 1000 - 900 + 0.125 = 100.125, the ending that the file test looks for; .125 is exact in
  // binary.
  for (int v = 1; v <= 37; ++v) r.Candela(1, v) = 1000.0 - 25.0 * (v - 1) + 0.125;
  return r;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at CR LF only. What follows the last one is added after the loop, so text that ends
  // with a line end gives an empty last element.
  for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

TEST(NewIESWriter, LampAndBallastLinesAndCandelaRowsEndWithoutALineEnd) {
  PhotometricRecord r;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "IESNA:LM-63-1995";
  r.NumLamps = 1, r.LumensPerLamp = -1, r.Multiplier = 0.5f, r.PhotometricType = 1, r.UnitsType = 2;
  r.Width = -0.25f, r.Length = -0.25f, r.BallastFactor = 0.95f, r.InputWatts = 50;
  r.NumVertAngles = 3, r.NumHorAngles = 2;
  r.VertAngles.ReDim(3);
  // Element 1 of each angle array is left as ReDim made it and must come out as 0.
  r.VertAngles(2) = 45, r.VertAngles(3) = 90;
  r.HorAngles.ReDim(2);
  r.HorAngles(2) = 90;
  r.Candela.ReDim(2, 3);
  // The values probe the number form: fifteen digits are kept, 0.00001 must not turn into an
  // exponent, and whole numbers get no decimal point. The Single 0.95 above must likewise print as
  // typed and not with the digits of its binary neighbour.
  r.Candela(1, 1) = 1234.56789012345, r.Candela(1, 2) = 0.00001, r.Candela(1, 3) = 12345678;
  r.Candela(2, 1) = 1234.56789012345, r.Candela(2, 2) = 2.5, r.Candela(2, 3) = 0;
  EXPECT_EQ(modNew::gfnComposeNewIES(r),
            "IESNA:LM-63-1995\r\nTILT=NONE\r\n1 -1 0.5 3 2 1 2 -0.25 -0.25 0\r\n0.95 1 50\r\n0 45 90\r\n0 90\r\n"
            "1234.56789012345 0.00001 12345678\r\n1234.56789012345 2.5 0");
}

TEST(NewIESWriter, TiltBlockAndTheDesktopsDecimalCommaChangeNothing) {
  PhotometricRecord r = downlight();
  r.TiltInclude = -1, r.LampGeometry = 2, r.TiltCount = 3;
  r.TiltAngles.ReDim(3), r.TiltFactors.ReDim(3);
  r.TiltAngles(2) = 45, r.TiltAngles(3) = 90;
  r.TiltFactors(1) = 1, r.TiltFactors(2) = 0.95f, r.TiltFactors(3) = 0.9f;
  const std::string plain = modNew::gfnComposeNewIES(r);
  const auto lines = linesOf(plain);
  // The next check takes nine lines by iterator, which would run past the end of a shorter result.
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9),
            (std::vector<std::string>{"IESNA:LM-63-2002", "[TEST] 12345", "TILT=INCLUDE", "2", "3", "0 45 90",
                                      "1 0.95 0.9", "1 2000 1 37 1 1 1 0 0 0", "1 1 50"}));
  const char* old = std::setlocale(LC_ALL, nullptr);
  // setlocale may reuse the buffer it returned, so the name is copied before the next call changes
  // the locale.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no comma locale";
  const std::string comma = modNew::gfnComposeNewIES(r);
  // Restored before the comparison, so that later tests run under the locale they expect.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(comma, plain);
}

// The limit of the format line: a wrapped line of values holds at most limit - 1 characters, and
// a keyword line longer than the limit stands whole on its own line.
TEST(NewIESWriter, ValueLinesWrapAtTheFormatLinesLimit) {
  struct Case {
    const char* format;
    std::size_t longest;
  };
  // The last case ends in a space: the format line has to match exactly to get the longer limit,
  // otherwise the shorter one applies.
  for (const Case& c : {Case{"IESNA:LM-63-2002", 255}, Case{"IESNA:LM-63-1995", 131}, Case{"IESNA91", 131},
                        Case{"IESNA:LM-63-2002 ", 131}}) {
    PhotometricRecord r = downlight(c.format);
    // 181 values of 12 characters, each with a separator, make over 2300 characters, so wrapping
    // cannot be avoided.
    r.NumVertAngles = 181;
    r.VertAngles.ReDim(181);
    r.Candela.ReDim(1, 181);
    for (int v = 1; v <= 181; ++v) {
      r.VertAngles(v) = 0.5f * static_cast<float>(v - 1);
      r.Candela(1, v) = 12345.678901;
    }
    r.Keywords(2) = "[MORE] " + std::string(300, 'k');
    const auto lines = linesOf(modNew::gfnComposeNewIES(r));
    EXPECT_EQ(lines[1].size(), 307u) << c.format;
    std::size_t longest = 0;
    // Starts after the format line and the 307-character keyword line (7 for "[MORE] " and 300
    // letters), which the limit does not break up.
    for (std::size_t i = 2; i < lines.size(); ++i) longest = std::max(longest, lines[i].size());
    EXPECT_LE(longest, c.longest) << c.format;
    // Another value needs 13 characters with its space, so a line that ends further than that
    // below the limit was broken too early.
    EXPECT_GE(longest, c.longest - 14) << c.format << ": the lines are filled up to the limit";
  }
}

class NewIESFile : public ExchangeTest {};

TEST_F(NewIESFile, TheWrittenFileReadsBackAsTheRecord) {
  // The writer takes no argument and works on this slot, so the slot has to exist before the
  // reference to it is taken.
  VeldraMain::ScratchRecords.ReDim(1);
  PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  r = downlight();
  r.Width = -1.5f, r.Length = 3, r.Height = -0.5f;
  r.Filename = home_ + "/lamp.ies";
  ASSERT_TRUE(modNew::gfnWriteNewIES());
  // The reader fills the same slot, so without this copy the record would be compared with itself.
  const PhotometricRecord sent = r;
  const std::string bytes = rt::ReadAllBytes(sent.Filename);
  ASSERT_GE(bytes.size(), 10u);
  EXPECT_EQ(bytes.substr(bytes.size() - 10), " 100.125\r\n") << "one CR LF after the last value";

  std::string path = sent.Filename, message;
  VeldraMain::gsbReadIESFile(path, message, 0);
  ASSERT_EQ(message, "");
  const PhotometricRecord& back = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(back.Keywords(1), "IESNA:LM-63-2002");
  EXPECT_EQ(back.Keywords(2), "[TEST] 12345");
  EXPECT_EQ(back.NumLamps, 1);
  EXPECT_EQ(back.LumensPerLamp, 2000);
  EXPECT_EQ(back.Width, -1.5f);
  EXPECT_EQ(back.Height, -0.5f);
  EXPECT_EQ(back.UnitsType, 1);
  EXPECT_EQ(back.InputWatts, 50);
  ASSERT_EQ(back.NumVertAngles, 37);
  for (int v = 1; v <= 37; ++v) {
    EXPECT_EQ(back.VertAngles(v), sent.VertAngles(v));
    EXPECT_DOUBLE_EQ(back.Candela(1, v), sent.Candela(1, v)) << v;
  }
}

TEST_F(NewIESFile, AFileThatCannotBeWrittenAsksAndCancelGivesUp) {
  // Answering Cancel ends the retry loop; the single message counted below shows that no second
  // attempt was made.
  rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
    shown_.push_back({prompt, style, title});
    return static_cast<int>(rt::vbCancel);
  });
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = downlight();
  VeldraMain::ScratchRecords(1).Filename = home_ + "/no such folder/lamp.ies";
  EXPECT_FALSE(modNew::gfnWriteNewIES());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Error saving " + home_ + "/no such folder/lamp.ies");
  EXPECT_NE(shown_[0].prompt.find("\r\nOK to Retry, Cancel to quit."), std::string::npos) << shown_[0].prompt;
  EXPECT_EQ(shown_[0].style, rt::vbOKCancel);
  EXPECT_FALSE(std::filesystem::exists(home_ + "/no such folder"));
}

}  // namespace
