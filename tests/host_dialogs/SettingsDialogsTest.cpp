// The global settings dialog and the user information dialog: what they read, what their "Ok"
// writes, and that every other way out writes nothing.
#include <QPlainTextEdit>

#include "DialogFixture.h"
#include "reportkit/frmBanner.h"
#include "host/frmGlobalSystemSettings.h"
#include "host/frmVeldraUserInfo.h"

using SettingsDialogTest = DialogTest;

// The defaults must come from the constructor alone, as no key is stored before the dialog is
// made. The key count is taken before "Ok" is run, so a constructor that stored its own defaults
// would fail here instead of being hidden by what "Ok" writes.
TEST_F(SettingsDialogTest, DefaultsWithNothingStoredAndOkWritesThem) {
  frmGlobalSystemSettings dlg;
  EXPECT_EQ(dlg.windowTitle(), "Global System Settings");
  EXPECT_FALSE(dlg.chkOpenSuppressWarnings->isChecked());
  EXPECT_TRUE(dlg.optFt->isChecked());
  EXPECT_TRUE(dlg.optFc->isChecked());
  EXPECT_EQ(VeldraMain::gBannerFilename, platform::KnownFolders::ProgramFolder() + "/VeldraDesk-Banner.jpg");
  EXPECT_EQ(keyCount("VeldraDesk") + keyCount("Unfurlor") + keyCount("Hints"), 0u) << "opening writes nothing";

  dlg.cmdOk_Click();
  EXPECT_FALSE(VeldraMain::gDialogCancelled);
  EXPECT_EQ(get("Unfurlor", "IgnoreWarnings"), "False");
  EXPECT_EQ(get("VeldraDesk", "BannerFilename"), VeldraMain::gBannerFilename);
  // Code "0" stands for the selected optFt and optFc; "Ok" stores it even though the user chose
  // nothing.
  EXPECT_EQ(get("VeldraDesk", "InputUnits"), "0");
  EXPECT_EQ(get("VeldraDesk", "OutputUnits"), "0");
  EXPECT_EQ(keyCount("Hints"), 0u);
}

// Stored values, the controls they select, and what "Ok" writes back.
TEST_F(SettingsDialogTest, StoredValuesSelectControlsAndOkWritesCodes) {
  // The first three fields are stored before the dialog is made, the middle three are the controls
  // expected from them, and the last three are what "Ok" must store. In the fourth row input code
  // 7 selects meters and comes back as 2. In the last row 99999 is a number and not zero, yet it
  // falls back to 0 like the unreadable "abc".
  struct Case {
    const char* ignore;
    const char* input;
    const char* output;
    bool checked, meters, lux;
    const char* wIgnore;
    const char* wInput;
    const char* wOutput;
  } cases[] = {
      {"True", "2", "1", true, true, true, "True", "2", "1"},
      {"False", "1", "2", false, true, true, "False", "2", "1"},   // any non-zero code: meters, lux
      {"True", "0", "0", true, false, false, "True", "0", "0"},
      {"-1", "7", "0", true, true, false, "True", "2", "0"},       // old numeric flag
      {"maybe", "abc", "99999", false, false, false, "False", "0", "0"},  // unreadable: defaults
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ignore) + " " + c.input + " " + c.output);
    // All three keys are stored anew before the dialog is constructed, because the constructor
    // reads them and the "Ok" of the previous round has overwritten them.
    put("Unfurlor", "IgnoreWarnings", c.ignore);
    put("VeldraDesk", "InputUnits", c.input);
    put("VeldraDesk", "OutputUnits", c.output);
    frmGlobalSystemSettings dlg;
    EXPECT_EQ(dlg.chkOpenSuppressWarnings->isChecked(), c.checked);
    EXPECT_EQ(dlg.optMeters->isChecked(), c.meters);
    EXPECT_EQ(dlg.optFt->isChecked(), !c.meters);
    EXPECT_EQ(dlg.optLux->isChecked(), c.lux);
    // No control is touched before "Ok", so the stored codes are derived from the control states:
    // an input code of 1 selects meters and is written as 2.
    dlg.cmdOk_Click();
    EXPECT_EQ(get("Unfurlor", "IgnoreWarnings"), c.wIgnore);
    EXPECT_EQ(get("VeldraDesk", "InputUnits"), c.wInput);
    EXPECT_EQ(get("VeldraDesk", "OutputUnits"), c.wOutput);
  }
}

TEST_F(SettingsDialogTest, CancelAndCloseBoxWriteNothing) {
  // A stored "0" differs from the meters choice made below, so a way out that saved the controls
  // would show up as "2".
  put("VeldraDesk", "InputUnits", "0");
  for (int way = 0; way < 2; ++way) {
    frmGlobalSystemSettings dlg;
    dlg.show();
    dlg.optMeters->setChecked(true);
    dlg.chkOpenSuppressWarnings->setChecked(true);
    // Cleared in each round, so that a true flag afterwards was set by this way out and not left
    // by the one before.
    VeldraMain::gDialogCancelled = false;
    if (way == 0) dlg.cmdCancel_Click();
    else dlg.close();
    EXPECT_TRUE(VeldraMain::gDialogCancelled);
    EXPECT_EQ(get("VeldraDesk", "InputUnits"), "0");
    EXPECT_EQ(get("Unfurlor", "IgnoreWarnings"), "<missing>");
    // The one key is the InputUnits stored at the top; a banner name or output unit written on the
    // way out would raise the count.
    EXPECT_EQ(keyCount("VeldraDesk"), 1u);
  }
}

// The hints button stores its change at once, so the later "Cancel" has nothing to undo. Hint "1"
// turns True while ShowReactivateMsg keeps its False.
TEST_F(SettingsDialogTest, ActivateHintsWritesAtOnceAndSurvivesCancel) {
  put("Hints", "1", "False");
  put("Hints", "ShowReactivateMsg", "False");
  frmGlobalSystemSettings dlg;
  dlg.cmdActivateHints_Click();
  // Must stop the test when it fails, since back() on an empty log is undefined.
  ASSERT_FALSE(platform::MsgBoxScript::Log().empty());
  EXPECT_EQ(platform::MsgBoxScript::Log().back().prompt, "All hints have been activated.");
  EXPECT_EQ(platform::MsgBoxScript::Log().back().title, "Hints");
  dlg.cmdCancel_Click();
  EXPECT_EQ(get("Hints", "1"), "True");
  EXPECT_EQ(get("Hints", "ShowReactivateMsg"), "False");
  EXPECT_EQ(keyCount("VeldraDesk") + keyCount("Unfurlor"), 0u);
}

// The preview keeps its size and shows the picture fitted into its top-left corner.
TEST_F(SettingsDialogTest, PreviewFitsWideAndTallPicturesTopLeft) {
  // The preview is 3135 x 615 twips, and the picture is scaled by whichever side fills first. 1000
  // x 100 is limited by the width: 3135 / 1000 = 3.135 twips per pixel, so 313.5 high. 300 x 600
  // is limited by the height: 615 / 600 = 1.025, so 307.5 wide.
  struct Case {
    int w, h;
    double drawnW, drawnH;
  } cases[] = {{1000, 100, 3135, 313.5}, {600, 600, 615, 615}, {300, 600, 307.5, 615}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    put("VeldraDesk", "BannerFilename", picture("p.png", c.w, c.h));
    frmGlobalSystemSettings dlg;
    EXPECT_DOUBLE_EQ(dlg.LEAD1->WidthTwips(), 3135);
    EXPECT_DOUBLE_EQ(dlg.LEAD1->HeightTwips(), 615);
    EXPECT_NEAR(dlg.LEAD1->DestinationTwips().width(), c.drawnW, 1e-3);
    EXPECT_NEAR(dlg.LEAD1->DestinationTwips().height(), c.drawnH, 1e-3);
    const QImage shot = dlg.LEAD1->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(209, 41));
    // At 15 twips per pixel a drawn height of 313.5 is 20.9 pixels, so the sample is taken at row
    // 18, clear of a blended edge.
    const int inX = int(c.drawnW / 15) - 2, inY = int(c.drawnH / 15) - 2;
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(inX, inY)), QColor(Qt::red));
    // Checked only where the picture leaves room: at the full width of 3135 twips the sample would
    // be at column 212, outside the 209-pixel shot.
    if (c.drawnW < 3135) EXPECT_NE(QColor(shot.pixel(int(c.drawnW / 15) + 3, 1)), QColor(Qt::red));
    if (c.drawnH < 615) EXPECT_NE(QColor(shot.pixel(1, int(c.drawnH / 15) + 3)), QColor(Qt::red));
  }
}

// The file exists but holds no image. The warning comes while the dialog is constructed, and only
// the preview stays empty: the name is kept and stored again.
TEST_F(SettingsDialogTest, UnreadableBannerWarnsAndOkStillWritesTheName) {
  const std::string bad = home_ + "/broken.jpg";
  FILE* f = fopen(bad.c_str(), "wb");
  fputs("not a picture", f);
  fclose(f);
  put("VeldraDesk", "BannerFilename", bad);
  frmGlobalSystemSettings dlg;
  EXPECT_EQ(lastMessage(), "Unable to load selected image, please select another image.");
  EXPECT_EQ(platform::MsgBoxScript::Log().back().title, "Create Vuvurarar");
  EXPECT_FALSE(dlg.LEAD1->HasPicture());
  dlg.cmdOk_Click();
  EXPECT_EQ(get("VeldraDesk", "BannerFilename"), bad);
}

// Through the banner dialog: a choice shows in the preview; "Cancel" of the settings then keeps
// the stored name, and "Ok" after clearing stores an empty one.
TEST_F(SettingsDialogTest, BannerChoiceIsStoredOnlyByOk) {
  // The two pictures differ in both colour and shape, so the preview's pixel and its drawn width
  // each tell which one is shown.
  const std::string first = picture("first.png", 1000, 100);
  const std::string second = picture("second.png", 100, 100, Qt::blue);
  put("VeldraDesk", "BannerFilename", first);
  {
    frmGlobalSystemSettings dlg;
    platform::CommonDialogScript::Answer(QString::fromStdString(second));
    // The file answer and this callback must be set up before LEAD1_Click, which opens the banner
    // dialog they act on.
    whenModal<frmBanner>([](frmBanner* b) {
      b->cmdImport_Click();
      b->cmdOk_Click();
    });
    dlg.LEAD1_Click();
    EXPECT_EQ(VeldraMain::gBannerFilename, second);
    EXPECT_EQ(QColor(dlg.LEAD1->Picture().pixel(0, 0)), QColor(Qt::blue));
    EXPECT_NEAR(dlg.LEAD1->DestinationTwips().width(), 615, 1e-3);
    dlg.cmdCancel_Click();
    EXPECT_EQ(get("VeldraDesk", "BannerFilename"), first);
  }
  {
    frmGlobalSystemSettings dlg;
    // The constructor takes the name from the store, so the choice dropped by "Cancel" does not
    // carry over through the global.
    EXPECT_EQ(VeldraMain::gBannerFilename, first) << "reopening reads the stored name";
    whenModal<frmBanner>([](frmBanner* b) {
      b->cmdClear_Click();
      b->cmdOk_Click();
    });
    dlg.LEAD1_Click();
    EXPECT_FALSE(dlg.LEAD1->HasPicture());
    dlg.cmdOk_Click();
    // The key exists with an empty value; a key that was never written would read as "<missing>".
    EXPECT_EQ(get("VeldraDesk", "BannerFilename"), "");
  }
}

TEST_F(SettingsDialogTest, BannerDialogCancelLeavesPreview) {
  const std::string first = picture("first.png", 1000, 100);
  put("VeldraDesk", "BannerFilename", first);
  frmGlobalSystemSettings dlg;
  whenModal<frmBanner>([](frmBanner* b) {
    // Clearing first gives "Cancel" a change to discard; without it the preview would stay the
    // same either way.
    b->cmdClear_Click();
    b->cmdCancel_Click();
  });
  dlg.LEAD1_Click();
  EXPECT_TRUE(VeldraMain::gDialogCancelled);
  EXPECT_TRUE(dlg.LEAD1->HasPicture());
  EXPECT_EQ(VeldraMain::gBannerFilename, first);
}

// ---- User information ----------------------------------------------------------------------------

TEST_F(SettingsDialogTest, UserInfoEmptyOkWritesSevenEmptyKeys) {
  frmVeldraUserInfo dlg;
  EXPECT_EQ(dlg.windowTitle(), "Veldra Vantage Edition User Information");
  for (QLineEdit* e : {dlg.txtName, dlg.txtVoiceNumber, dlg.txtFaxNumber, dlg.txtEmail, dlg.txtUserNumber})
    EXPECT_TRUE(e->text().isEmpty());
  dlg.cmdOk_Click();
  // Reading the whole section checks the number and order of the keys as well as their values. The
  // size must be asserted before the loop indexes seven entries.
  const auto keys = platform::GetAllSettings(VeldraMain::SettingsApplication, "Startup");
  ASSERT_EQ(keys.size(), 7u);
  const char* order[7] = {"UserName", "UserCompanyName", "UserAddress", "UserVoicePhone",
                          "UserFaxNumber", "UserEmail", "UserNumber"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(keys[i].first, order[i]);
    EXPECT_EQ(keys[i].second, "");
  }
}

TEST_F(SettingsDialogTest, UserInfoKeepsLineBreaksBlanksAndAccents) {
  // The store holds CR LF, while the text box works with a bare LF. The company name is never
  // edited here, so its check after "Ok" covers the conversion both ways.
  put("Startup", "UserCompanyName", "Lumen & Co\r\nNorth");
  put("Startup", "UserName", std::string("  Ren\xE9 ") );  // Windows-1252 e acute, blanks kept
  frmVeldraUserInfo dlg;
  EXPECT_EQ(dlg.txtCompanyName->toPlainText(), "Lumen & Co\nNorth");
  EXPECT_EQ(dlg.txtName->text(), QString::fromUtf8("  Ren\u00e9 "));
  dlg.txtAddress->setPlainText("1 Main St\nSpringfield");
  dlg.txtEmail->setText("a@b.example");
  dlg.cmdOk_Click();
  EXPECT_EQ(get("Startup", "UserAddress"), "1 Main St\r\nSpringfield");
  EXPECT_EQ(get("Startup", "UserCompanyName"), "Lumen & Co\r\nNorth");
  EXPECT_EQ(get("Startup", "UserName"), std::string("  Ren\xE9 "));
  EXPECT_EQ(get("Startup", "UserEmail"), "a@b.example");
}

TEST_F(SettingsDialogTest, UserInfoCancelAndEscWriteNothing) {
  put("Startup", "UserName", "Kept");
  for (int way = 0; way < 2; ++way) {
    frmVeldraUserInfo dlg;
    dlg.show();
    dlg.txtName->setText("Changed");
    // QDialog turns the Esc key into reject(), so the second round takes that path without a key
    // press.
    if (way == 0) dlg.cmdCancel_Click();
    else dlg.reject();
    EXPECT_EQ(get("Startup", "UserName"), "Kept");
    // "Ok" would have stored all seven keys, so a count of one shows that no other field was
    // written either.
    EXPECT_EQ(keyCount("Startup"), 1u);
  }
}
