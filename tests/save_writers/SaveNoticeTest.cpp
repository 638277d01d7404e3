// What a save changes of the record, told once before the file is written: each TM14 and EULUMDAT
// change with its figures, nothing for a save that changes nothing, Cancel writes nothing; and the
// box itself, answered with the keys a user presses.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cmath>
#include <filesystem>

#include "platform/MsgBox.h"
#include "tests/EventWait.h"
#include "tests/UserInput.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/save_writers/WriterTestSupport.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/SaveTM14.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmTM14.h"

namespace {

// Every TM14 header line, so that the TM14 dialog does not show.
PhotometricRecord WithTm14Header(PhotometricRecord r) {
  const char* lines[] = {"[TEST] T1", "[LUMCAT] C1", "[LUMINAIRE] L1", "[LAMP] LP", "[MORE] M",
                         "[OTHER] O1", "[OTHER] O2", "[_TM14_VA] 33", "[_TM14_DESIGNANGLE] 5",
                         "[_TM14_GSC] 4", "[_TM14_LUMBASE] 0.5", "[_TM14_LUMSIDE] 1", "[_TM14_LUMEND] 0.25"};
  for (const char* l : lines) {
    r.Keywords.ReDimPreserve(r.Keywords.Count() + 1);
    r.Keywords(r.Keywords.Count()) = l;
  }
  return r;
}

PhotometricRecord WithLines(PhotometricRecord r, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    r.Keywords.ReDimPreserve(r.Keywords.Count() + 1);
    r.Keywords(r.Keywords.Count()) = l;
  }
  return r;
}

// One lamp of 2445 lm whose brightest intensity is 1087 cd (at nadir, falling off with the angle).
PhotometricRecord Lamp2445() {
  PhotometricRecord r = TypeC({0, 90, 180, 270, 360}, Steps(0, 90, 15),
                              [](float, float g) { return 1087 * std::cos(g * 0.0174533); });
  r.LumensPerLamp = 2445;
  return r;
}

// 100 cd everywhere below and above one 1000 lm lamp: all downward flux in the zone beyond 75.5
// degrees, so that the direct ratios are the table's last coefficients over 1000 (-0.027 at room
// index 0.60 ... 0.016 at 3.00 ... 0.108 at 5.00), DFF 50 and LORL 125.66.
PhotometricRecord Sphere() { return TypeC({0}, {0, 90, 180}, [](float, float) { return 100.0; }); }

std::vector<std::string> SphereRatioLines(const char* atRoomIndex3) {
  const char* ratios[] = {"-0.027", "-0.016", "-0.015", "-0.016", "-0.018", "-0.014", "-0.002", "0.016", "0.061", "0.108"};
  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i)
    lines.push_back("[_EULUM_DR_" + std::to_string(i) + "] " + (i == 7 ? atRoomIndex3 : ratios[i]));
  return lines;
}

struct NoticeCase {
  const char* name;
  const char* file;
  PhotometricRecord record;
  std::vector<std::string> told;  // each a piece of the notice; empty: no notice at all
};

class SaveNotice : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    frmTM14::ShowHook = [](frmTM14& d) { d.cmdOK_Click(); };
    frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdOK_Click(); };
  }
  void TearDown() override {
    frmTM14::ShowHook = nullptr;
    frmEULUMDAT::ShowHook = nullptr;
    WriterTest::TearDown();
  }
  // Saves with the notice answered (OK or Cancel); returns what the writer returned.
  bool Save(const PhotometricRecord& r, const std::string& file, int answer) {
    Current(r, file);
    rt::SetMsgBoxHook([this, answer](const std::string& p, int s, const std::string& title) {
      boxes.push_back({p, s});
      titles.push_back(title);
      return answer;
    });
    return std::filesystem::path(file).extension() == ".tml" ? SaveTM14::gfnWriteTM14File()
                                                             : SaveEULUMDAT::gfnWriteEULUMDATFile();
  }
  std::vector<std::string> titles;
};

TEST_F(SaveNotice, EachChangeIsToldOnceBeforeTheWriteAndCancelWritesNothing) {
  PhotometricRecord tilted = WithTm14Header(TypeC({0}, {0, 90}, [](float, float) { return 50.0; }));
  tilted.TiltInclude = -1;
  tilted.TiltCount = 3;
  PhotometricRecord ballast = Sphere();
  ballast.BallastFactor = 0.9f;
  const NoticeCase cases[] = {
      // 1087 cd x 1000 / 2445 = 444.58 cd.
      {"TM14 rescales to 1000 lm per lamp", "lamp.tml", WithTm14Header(Lamp2445()),
       {"intensities per 1000 lamp lumens: the lumens per lamp, 2445, become 1000",
        "(maximum 1087 cd becomes 445 cd)"}},
      {"TM14 has no tilt table and no manufacturer line", "tilt.tml",
       WithLines(tilted, {"[MANUFAC] Acme", "[TESTLAB] Lab"}),
       {"no tilt table: TILT=INCLUDE and its 3 tilt factors", "(2 in all), which the file will not hold: [MANUFAC], [TESTLAB]."}},
      {"TM14 of lamps of 1000 lm with every header line", "plain.tml",
       WithTm14Header(TypeC({0}, {0, 90}, [](float, float) { return 50.0; })), {}},
      // The ratios the record carries are the sphere's but at room index 3.00 (0.066 against
      // 0.016); its DFF is 60 against 50, its LORL the sphere's 125.66.
      {"EULUMDAT works the flux figures out anew", "ratios.ldt",
       WithLines(Sphere(), [] {
         auto l = SphereRatioLines("0.066");
         l.push_back("[_EULUM_DOWN_FLUX] 60");
         l.push_back("[_EULUM_EFFICIENCY] 125.66");
         return l;
       }()),
       {"downward flux fraction 60 % before, 50 % now.",
        "those the file had differ by up to 0.050 (room index 3.00: 0.066 before, 0.016 now)."}},
      {"EULUMDAT has no ballast factor and no [TESTLAB]", "ballast.ldt",
       WithLines(ballast, {"[TESTLAB] Lab", "[MORE] one", "[MORE] two", "free text"}),
       {"no ballast factor: 0.9 will not be in the file",
        "(4 in all), which the file will not hold: [TESTLAB], [MORE], (a line of text)."}},
      {"EULUMDAT whose figures are the sphere's", "same.ldt",
       WithLines(Sphere(), [] {
         auto l = SphereRatioLines("0.016");
         l.push_back("[_EULUM_DOWN_FLUX] 50");
         return l;
       }()),
       {}},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int answer : {int(rt::vbCancel), int(rt::vbOK)}) {
      boxes.clear();
      titles.clear();
      const bool written = Save(c.record, c.file, answer);
      const bool cancelled = !c.told.empty() && answer == rt::vbCancel;
      EXPECT_EQ(written, !cancelled);
      EXPECT_EQ(std::filesystem::exists(dir.file(c.file)), !cancelled);
      if (c.told.empty()) {
        EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
        continue;
      }
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(titles[0], "Save Photometric File As...");
      EXPECT_EQ(boxes[0].style, rt::vbOKCancel + rt::vbExclamation);
      EXPECT_EQ(boxes[0].prompt.rfind("Saving " + std::string(c.file) + " as ", 0), 0u) << boxes[0].prompt;
      for (const std::string& piece : c.told) EXPECT_NE(boxes[0].prompt.find(piece), std::string::npos) << boxes[0].prompt;
      EXPECT_NE(boxes[0].prompt.find("OK saves the file with these changes; Cancel saves nothing."), std::string::npos);
    }
  }
}

// The figures the notice gives are those the file holds: the TM14 file read back by the saving
// tool's check gives lamps of 1000 lm with a brightest intensity of 444.58 cd.
TEST_F(SaveNotice, TheRescaledMaximumIsTheFilesOwn) {
  ASSERT_TRUE(Save(WithTm14Header(Lamp2445()), "lamp.tml", rt::vbOK));
  std::string error;
  SaveIES::gfnReadTM14File(VeldraMain::ScratchRecords(1), dir.file("lamp.tml"), error);
  ASSERT_EQ(error, "");
  const PhotometricRecord& back = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(back.LumensPerLamp, 1000);
  double most = 0;
  for (int h = 1; h <= back.NumHorAngles; ++h)
    for (int v = 1; v <= back.NumVertAngles; ++v) most = std::max(most, back.Candela(h, v) * back.Multiplier);
  EXPECT_NEAR(most, 1087.0 * 1000 / 2445, 1e-3);
}

// After the save the record states the figures the file holds, so that saving it again tells
// nothing more.
TEST_F(SaveNotice, ASecondSaveOfTheSavedRecordTellsNothing) {
  PhotometricRecord r = WithLines(Sphere(), SphereRatioLines("0.066"));
  ASSERT_TRUE(Save(r, "first.ldt", rt::vbOK));
  ASSERT_EQ(boxes.size(), 1u);
  const PhotometricRecord saved = VeldraMain::ScratchRecords(1);
  boxes.clear();
  ASSERT_TRUE(Save(saved, "second.ldt", rt::vbOK));
  EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
}

// A save that does not go through leaves the record the tool holds, and sends back, as it was:
// Cancel on the notice or on the header dialog, a refused type B web, a failed write given up.
// The writers drop a repeated 360 plane, turn absolute photometry's lamps into the luminaire's
// lumens, set their format line and add keyword lines on the way; none of it stays.
TEST_F(SaveNotice, ASaveThatDoesNotGoThroughLeavesTheRecordAsItWas) {
  PhotometricRecord absolute = Lamp2445();  // planes 0 to 360
  absolute.LumensPerLamp = -1;
  absolute.BallastFactor = 0.9f;  // told in the notice
  PhotometricRecord typeB = Sphere();
  typeB.PhotometricType = 2;
  typeB.Length = -0.5f;
  const struct {
    const char* name;
    PhotometricRecord record;
    const char* file;
    bool dialogCancelled;
    int answer;  // to every box: the notice, the refusal, the failed write's retry
  } cases[] = {
      {"EULUMDAT notice cancelled", absolute, "absolute.ldt", false, rt::vbCancel},
      {"EULUMDAT header dialog cancelled", absolute, "dialog.ldt", true, rt::vbOK},
      {"type B refused", typeB, "typeB.ldt", false, rt::vbOK},
      {"TM14 notice cancelled", WithTm14Header(Lamp2445()), "lamp.tml", false, rt::vbCancel},
      {"write given up", Sphere(), "no such folder/sphere.ldt", false, rt::vbCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dialogCancelled) frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdCancel_Click(); };
    boxes.clear();
    PhotometricRecord before = c.record;
    before.Filename = dir.file(c.file);
    EXPECT_FALSE(Save(c.record, c.file, c.answer));
    EXPECT_EQ(boxes.empty(), c.dialogCancelled);
    const PhotometricRecord& held = VeldraMain::ScratchRecords(1);
    EXPECT_TRUE(held == before) << "planes " << held.NumHorAngles << ", lamps " << held.NumLamps << " of "
                                << held.LumensPerLamp << " lm, length " << held.Length << ", "
                                << held.Keywords.Count() << " keyword lines, the first "
                                << (held.Keywords.Count() ? held.Keywords(1) : "");
    frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdOK_Click(); };
  }
}

// The real box, answered with the keys a user presses: Escape saves nothing, Return (OK, the
// default button) saves.
TEST_F(SaveNotice, EscapeOnTheBoxSavesNothingAndReturnSaves) {
  platform::MsgBoxScript::Reset();
  platform::InstallMsgBox();
  QWidget owner;
  ASSERT_TRUE(userinput::showActive(owner));
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
    QString text;
    QTimer hands;
    hands.setInterval(10);
    QObject::connect(&hands, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !box->isActiveWindow() || !text.isEmpty()) return;
      text = box->text();
      QTimer::singleShot(0, box, [key] { userinput::press(key); });
    });
    hands.start();
    Current(WithTm14Header(Lamp2445()), "keys.tml");
    const bool written = SaveTM14::gfnWriteTM14File();
    hands.stop();
    EXPECT_NE(text.indexOf("maximum 1087 cd becomes 445 cd"), -1) << text.toStdString();
    EXPECT_EQ(written, key == Qt::Key_Return);
    EXPECT_EQ(std::filesystem::exists(dir.file("keys.tml")), key == Qt::Key_Return);
  }
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 2u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].answer, rt::vbCancel);
  EXPECT_EQ(platform::MsgBoxScript::Log()[1].answer, rt::vbOK);
  platform::MsgBoxScript::Reset();
}

}  // namespace
