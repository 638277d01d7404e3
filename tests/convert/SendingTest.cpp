// Ok, Refresh and Cancel against a fake host: what is posted, the messages, the flags, the copy's
// path, the 25-file test with the host's answer, and the restore that gives the host back exactly
// what it sent.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <unistd.h>

#include <ctime>
#include <regex>

#include "readers/VeldraMain.h"
#include "tests/convert/ConvertWindowFixture.h"

namespace {

const std::string kCopyMade = "Copy of original photometric file has been created, converted and sent to VeldraZV.";
const std::string kCopyAgain = "Copy of original photometric file has been converted and sent to VeldraZV.";
const std::string kOriginalSent = "Original photometric file has been converted and sent to VeldraZV.";
const std::string kAsk =
    "Canceling will undo all changes made to the original file (copies of the original file are not affected). Do "
    "you still want to cancel?";

std::string cmd(const std::string& word) { return word + "Transmuter,7"; }

using Posts = std::vector<std::string>;

// One row of the sending table: what the window holds, the presses, and what the host gets.
struct SendCase {
  const char* name;
  bool copy;
  std::vector<std::string> presses;  // "Refresh", "Ok", "Change"
  Posts posts;
  std::vector<std::string> messages;
  bool copyPath;  // every sent record carries the "Copy_" path (else the original's)
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }

class SendingTable : public ConvertWindowTest, public testing::WithParamInterface<SendCase> {};

TEST_P(SendingTable, PostsMessagesAndPaths) {
  const SendCase& c = GetParam();
  frmConvert& form = start(smallWeb());
  (c.copy ? form.optWorkOnCopy : form.optWorkOnOriginal)->setChecked(true);
  convertTo(true);
  for (const std::string& press : c.presses) {
    if (press == "Refresh") form.cmdRefresh_Click();
    else if (press == "Ok") form.cmdOk_Click();
    else if (press == "Change") form.chkAddConvertKeyword->setChecked(!form.chkAddConvertKeyword->isChecked());
    else if (press == "Original") form.optWorkOnOriginal->setChecked(true);
    settle();
  }
  if (c.presses.back() == "Ok") EXPECT_TRUE(waitFor([&] { return form.Unloaded(); }, 60000));
  settle();
  EXPECT_EQ(posts_, c.posts);
  EXPECT_EQ(prompts(), c.messages);
  for (const PhotometricRecord& r : sent_) {
    EXPECT_EQ(r.Filename, c.copyPath ? "/data/Copy_lum1.ies" : "/data/lum1.ies");
    EXPECT_EQ(r.Multiplier, 1.0f);
    EXPECT_EQ(r.NumHorAngles, 145);
    EXPECT_EQ(r.NumVertAngles, 73);
  }
}

const Posts kCount = {cmd("RefreshLoadedCount,")};
Posts seq(std::initializer_list<std::string> words) {
  Posts p;
  for (const std::string& w : words) p.push_back(cmd(w));
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Convert, SendingTable,
    testing::Values(
        SendCase{"OkOnACopySendsItAsNewAndCloses", true, {"Ok"},
                 seq({"RefreshLoadedCount,", "SendNewDataClose*,"}), {}, true},
        SendCase{"OkOnTheOriginalSendsItUpdated", false, {"Ok"},
                 seq({"RefreshLoadedCount,", "SendUpdatedDataClose*,"}), {}, false},
        SendCase{"RefreshOnACopyCreatesItThenSendsItUpdated", true, {"Refresh", "Refresh"},
                 seq({"RefreshLoadedCount,", "SendNewData*,", "RefreshLoadedCount,", "SendUpdatedData*,"}),
                 {kCopyMade, kCopyAgain}, true},
        SendCase{"RefreshOnTheOriginal", false, {"Refresh"},
                 seq({"RefreshLoadedCount,", "SendUpdatedData*,"}), {kOriginalSent}, false},
        SendCase{"OkAfterRefreshWithoutAChangeOnlyCloses", true, {"Refresh", "Ok"},
                 seq({"RefreshLoadedCount,", "SendNewData*,", "ReturnClose,"}), {kCopyMade}, true},
        SendCase{"OkAfterRefreshAndAChangeSendsTheCopyUpdated", true, {"Refresh", "Change", "Ok"},
                 seq({"RefreshLoadedCount,", "SendNewData*,", "RefreshLoadedCount,", "SendUpdatedDataClose*,"}),
                 {kCopyMade}, true},
        // Changing Work On is no change: nothing new is sent.
        SendCase{"SwitchingToOriginalAfterRefreshSendsNothingNew", true, {"Refresh", "Original", "Ok"},
                 seq({"RefreshLoadedCount,", "SendNewData*,", "ReturnClose,"}), {kCopyMade}, true},
        SendCase{"OkAfterRefreshOnTheOriginalAndAChange", false, {"Refresh", "Change", "Ok"},
                 seq({"RefreshLoadedCount,", "SendUpdatedData*,", "RefreshLoadedCount,", "SendUpdatedDataClose*,"}),
                 {kOriginalSent}, false}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(ConvertWindowTest, AFailedConversionSendsNothingAndKeepsTheWindow) {
  frmConvert& form = start(smallWeb());
  form.cmdRefresh_Click();
  form.cmdOk_Click();
  settle();
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "RefreshLoadedCount,"}));
  EXPECT_EQ(prompts(), std::vector<std::string>(
                           2, "No conversion has been specified. Please select desired conversion and try again."));
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(form.Unloaded());
}

// A conversion that cannot hold the file's flux says how much before anything is sent: No goes
// back to the window with nothing sent, Yes sends the conversion.
TEST_F(ConvertWindowTest, FluxTheSetsCannotHoldIsPutToTheUserBeforeSending) {
  frmConvert& form = start(makeRecord("/data/lum1.ies", 2, 5));  // light up to 180 degrees
  convertTo(false);
  answers_ = {rt::vbNo};
  QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(form.Unloaded());
  ASSERT_EQ(shown_.size(), 1u);
  const std::string& prompt = shown_[0].prompt;
  const std::regex question(
      "Warning: [1-9][0-9]?\\.[0-9] % of the luminous flux of this file lies outside the target angle sets and will "
      "be lost in the conversion\\.\r\n\r\nDo you want to continue\\? \\(Choose No to go back and change the "
      "angle sets\\.\\)");
  EXPECT_TRUE(std::regex_match(prompt, question)) << prompt;
  EXPECT_EQ(shown_[0].style & rt::vbYesNo, rt::vbYesNo);
  EXPECT_EQ(shown_[0].title, "Convert");

  answers_ = {rt::vbYes};
  QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  EXPECT_TRUE(waitFor([&] { return form.Unloaded(); }, 60000));
  settle();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].PhotometricType, 2);
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(ConvertWindowTest, TheCopyLimitUsesThisPressesAnswerFromTheHost) {
  const std::string limit =
      "Can not convert and create a copy of this file - You currently have the maximum allowable number of "
      "luminaires loaded ( 25). Either close a luminaire from the loaded list in Veldra (do not close the file you "
      "are working on!) or select 'Work On Original' and try again.";
  frmConvert& form = start(smallWeb());
  convertTo(true);
  // The count known at the start is 3, but the host now holds 25: the copy is refused.
  hostCount_ = 25;
  form.cmdRefresh_Click();
  settle();
  EXPECT_EQ(posts_, kCount);
  EXPECT_EQ(prompts(), std::vector<std::string>{limit});
  EXPECT_EQ(ReportFrame::gHostLoadedCount, 25);
  // One file closed in the host: its answer 24 lets this press make the copy.
  hostCount_ = 24;
  form.cmdRefresh_Click();
  settle();
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "RefreshLoadedCount,", "SendNewData*,"}));
  // Once the copy exists, later sends of it go ahead whatever the count.
  hostCount_ = 25;
  form.chkAddConvertKeyword->setChecked(false);
  form.cmdRefresh_Click();
  settle();
  EXPECT_EQ(posts_.back(), cmd("SendUpdatedData*,"));
  EXPECT_EQ(prompts(), (std::vector<std::string>{limit, kCopyMade, kCopyAgain}));
}

TEST_F(ConvertWindowTest, TheOriginalGoesAheadAtTwentyFiveFilesAndWithoutAnAnswerTheKnownCountHolds) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  form.optWorkOnOriginal->setChecked(true);
  hostCount_ = 25;
  form.cmdRefresh_Click();
  settle();
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "SendUpdatedData*,"}));
  // A host that does not answer: the count known before (25 from the last answer) refuses a copy.
  hostCount_.reset();
  form.optWorkOnCopy->setChecked(true);
  form.cmdRefresh_Click();
  settle();
  EXPECT_EQ(posts_.size(), 3u);
  EXPECT_EQ(prompts().back().rfind("Can not convert and create a copy of this file", 0), 0u) << prompts().back();
}

// A send that cannot go in (another live process holds the section for longer than a send
// waits): Ok says so and only asks the host to close.
TEST_F(ConvertWindowTest, OkWhoseSendFailsSaysSoAndReturnsClose) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  setKey(ToolFrame::SectionClaimKey, std::to_string(getppid()) + "," + std::to_string(std::time(nullptr)));
  form.cmdOk_Click();
  EXPECT_TRUE(waitFor([&] { return form.Unloaded(); }, 60000));
  settle();
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "ReturnClose,"}));
  EXPECT_EQ(prompts(), std::vector<std::string>{"Unable to send converted file to VeldraZV. Contact MRW for assistance."});
  EXPECT_TRUE(sent_.empty());
}

TEST_F(ConvertWindowTest, CancelWithNothingSentClosesWithCloseRemove) {
  frmConvert& form = start(smallWeb());
  form.cmdCancel_Click();
  settle();
  EXPECT_TRUE(form.Unloaded());
  EXPECT_EQ(posts_, seq({"CloseRemove,"}));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConvertWindowTest, CancelAfterRefreshOnACopyAsksNothingAndLeavesTheCopy) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  form.cmdRefresh_Click();
  form.cmdCancel_Click();
  settle();
  EXPECT_TRUE(form.Unloaded());
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "SendNewData*,", "CloseRemove,"}));
  EXPECT_EQ(prompts(), std::vector<std::string>{kCopyMade});
}

TEST_F(ConvertWindowTest, CancelAfterRefreshOnTheOriginalAsksAndNoKeepsTheWindow) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  form.optWorkOnOriginal->setChecked(true);
  form.cmdRefresh_Click();
  answers_ = {rt::vbNo};
  form.cmdCancel_Click();
  settle();
  EXPECT_FALSE(form.Unloaded());
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "SendUpdatedData*,"}));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, kAsk);
  EXPECT_EQ(shown_[1].style, rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal);
  EXPECT_EQ(shown_[1].title, "Convert");
}

TEST_F(ConvertWindowTest, ClosingFromTheControlBoxAfterNoStillTellsTheHost) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  form.optWorkOnOriginal->setChecked(true);
  form.cmdRefresh_Click();
  answers_ = {rt::vbNo};
  form.CloseFromControlBox();
  settle();
  // The window closes whatever the answer; the host would otherwise keep a dead instance.
  EXPECT_TRUE(form.Unloaded());
  EXPECT_EQ(posts_, seq({"RefreshLoadedCount,", "SendUpdatedData*,", "CloseRemove,"}));
  EXPECT_EQ(prompts().back(), kAsk);
}

// The corpus file with multiplier 1.5: the restore after Refresh on the original gives the host
// back the record it sent (not candela multiplied once more), unsaved when it was.
class RestoreTest : public ConvertWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(RestoreTest, CancelYesGivesBackTheRecordAsReceived) {
  const bool unsaved = GetParam();
  std::string path = std::string(VELDRA_CORPUS) + "/ies/pv_relative_photometry_with_multiplier.ies", message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  const PhotometricRecord file = VeldraMain::ScratchRecords(1);
  ASSERT_EQ(file.Multiplier, 1.5f);
  frmConvert& form = start(file, unsaved);
  convertTo(true);
  form.optWorkOnOriginal->setChecked(true);
  form.cmdRefresh_Click();
  settle();
  ASSERT_EQ(sent_.size(), 1u) << (prompts().empty() ? "" : prompts().back());
  answers_ = {rt::vbYes};
  form.cmdCancel_Click();
  EXPECT_TRUE(waitFor([&] { return form.Unloaded(); }, 60000));
  settle();
  ASSERT_EQ(posts_.size(), 3u);
  EXPECT_EQ(posts_[2], cmd(unsaved ? "SendUpdatedDataClose*," : "SendUpdatedDataClose,"));
  ASSERT_EQ(sent_.size(), 2u);
  const PhotometricRecord& back = sent_[1];
  EXPECT_EQ(back.Filename, file.Filename);
  EXPECT_EQ(back.Multiplier, 1.5f);
  EXPECT_EQ(back.PhotometricType, file.PhotometricType);
  EXPECT_EQ(back.NumHorAngles, file.NumHorAngles);
  EXPECT_EQ(back.NumVertAngles, file.NumVertAngles);
  EXPECT_EQ(back.VertAngles, file.VertAngles);
  EXPECT_EQ(back.Candela, file.Candela);
  EXPECT_EQ(back.Keywords, file.Keywords);
  // After the host's "Close" the tool posts nothing more.
  EXPECT_EQ(posts_.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Convert, RestoreTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unsaved" : "Saved"; });

}  // namespace
