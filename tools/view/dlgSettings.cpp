/*
 * Builds the settings dialog, fills it from the main window and the TView globals, and writes the
 * user's choices back. Edits to the curve rows stay in the dialog until OKButton_Click copies them
 * to the choice lists, while the tumble speeds and the background go straight into the globals.
 * CancelButton_Click reloads the stored settings, so they must be saved before the dialog opens. A
 * colour box keeps its value in a property that SetBoxColor writes and BoxColor reads.
 */
#include "tools/view/dlgSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/view/frmView.h"

namespace {

// A box the user does not type into, or the row of the maximum, on the button face.
void onButtonFace(QLineEdit* box) {
  // The palette is a copy and must be set back on the box to take effect.
  QPalette face = box->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  box->setPalette(face);
}

}  // namespace

// Form_Load runs near the end, when the controls exist and are connected; it reads the rows of
// main, which must be built by then. The size is settled before the centring, which depends on it.
dlgSettings::dlgSettings(frmView& main) : QDialog(&main), main_(main) {
  setWindowTitle(QStringLiteral("View Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* outer = new QVBoxLayout(this);
  // Fixed at the size its controls need with this desktop's fonts.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* two = new QGroupBox(QStringLiteral("2D Settings"));
  auto* twoRows = new QHBoxLayout(two);
  auto* vert = new QGroupBox(QStringLiteral("Vertical Angles"));
  auto* vg = new QGridLayout(vert);
  vg->addWidget(new QLabel(QStringLiteral("Color")), 0, 3);
  auto* horz = new QGroupBox(QStringLiteral("Horizontal Cone"));
  auto* hg = new QGridLayout(horz);
  hg->addWidget(new QLabel(QStringLiteral("Color")), 0, 2);
  // Entry 3, the maximum, goes on row 1 and entry 0 on row 4, under the captions of row 0.
  for (int i = 3; i >= 0; --i) {
    const int row = 4 - i;
    chkVert[i] = new QCheckBox;
    txtVert[i] = new QLineEdit(QStringLiteral("0"));
    txtVertColor[i] = new QPushButton;
    vg->addWidget(chkVert[i], row, 0);
    vg->addWidget(txtVert[i], row, 1);
    // The maximum has no far box, so txtVertFar[3] stays null in this dialog.
    if (i < 3) {
      txtVertFar[i] = new QLineEdit(QStringLiteral("180"));
      txtVertFar[i]->setReadOnly(true);
      onButtonFace(txtVertFar[i]);
      vg->addWidget(txtVertFar[i], row, 2);
    } else {
      vg->addWidget(new QLabel(QStringLiteral("Max")), row, 2);
    }
    vg->addWidget(txtVertColor[i], row, 3);
    chkHorz[i] = new QCheckBox;
    txtHorz[i] = new QLineEdit(QStringLiteral("0"));
    txtHorzColor[i] = new QPushButton;
    hg->addWidget(chkHorz[i], row, 0);
    hg->addWidget(txtHorz[i], row, 1);
    hg->addWidget(txtHorzColor[i], row, 2);
    if (i == 3) hg->addWidget(new QLabel(QStringLiteral("Max")), row, 3);
    connect(txtVertColor[i], &QPushButton::clicked, this, [this, i] { txtVertColor_Click(i); });
    connect(txtHorzColor[i], &QPushButton::clicked, this, [this, i] { txtHorzColor_Click(i); });
  }
  // The row of the maximum: its plane's angle comes with the file; its cone's may be typed.
  txtVert[3]->setReadOnly(true);
  onButtonFace(txtVert[3]);
  onButtonFace(txtHorz[3]);
  twoRows->addWidget(vert);
  twoRows->addWidget(horz);
  outer->addWidget(two);

  auto* three = new QGroupBox(QStringLiteral("3D Settings"));
  auto* tg = new QGridLayout(three);
  tg->addWidget(new QLabel(QStringLiteral("Background Color")), 0, 0);
  Text1 = new QPushButton;
  tg->addWidget(Text1, 0, 1);
  connect(Text1, &QPushButton::clicked, this, [this] { Text1_Click(); });
  auto* speeds = new QGroupBox(QStringLiteral("Tumble Speeds"));
  auto* sg = new QGridLayout(speeds);
  sg->addWidget(new QLabel(QStringLiteral("0   Slow")), 0, 1);
  sg->addWidget(new QLabel(QStringLiteral("Fast    Dizzy")), 0, 2, Qt::AlignRight);
  int row = 1;
  for (auto [slider, name, speed] : {std::tuple{&sliOrient, "Orient", &TView::TumbleOrient},
                                     std::tuple{&sliTilt, "Tilt", &TView::TumbleTilt},
                                     std::tuple{&sliRoll, "Roll", &TView::TumbleRoll},
                                     std::tuple{&sliSpin, "Spin", &TView::TumbleSpin}}) {
    *slider = new QSlider(Qt::Horizontal);
    (*slider)->setRange(0, 10);
    sg->addWidget(new QLabel(QString::fromLatin1(name)), row, 0);
    sg->addWidget(*slider, row, 1, 1, 2);
    // A slider's value is the speed at once: a running tumble uses it from its next step.
    int* target = speed;
    // The lambda keeps the global's address by value, as the loop's own variables are gone when
    // the slider moves.
    connect(*slider, &QSlider::valueChanged, this, [target](int v) { *target = v; });
    ++row;
  }
  tg->addWidget(speeds, 1, 0, 1, 2);
  outer->addWidget(three);

  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton(QStringLiteral("OK"));
  CancelButton = new QPushButton(QStringLiteral("Cancel"));
  cmdHelp = new QPushButton(QStringLiteral("Help"));
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(cmdHelp);
  outer->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ToolFrame::gsbShowHelp(HelpTopics::ViewerSettings); });
  Form_Load();
  // Centred on the screen, not over the main window.
  adjustSize();
  platform::CentreOnScreen(this);
}

// Reads the property that SetBoxColor stored, not the style sheet; a box without one counts as 0,
// black.
long dlgSettings::BoxColor(const QPushButton* box) { return box->property("rgb").toInt(); }

// Property and style sheet must change together, or OK would store a colour other than the one
// seen.
void dlgSettings::SetBoxColor(QPushButton* box, long rgb) {
  box->setProperty("rgb", static_cast<int>(rgb));
  // A plain filled box with a border: the style's button shading would show a paler colour.
  box->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid black; }")
                         .arg(platform::ColorFromRGB(rgb).name()));
}

void dlgSettings::Form_Load() {
  for (int i = 0; i <= 3; ++i) {
    txtVert[i]->setText(main_.txtVert[i]->text());
    // The main window writes a row's angle in the colour of its curve, so the text colour there is
    // the curve's colour.
    SetBoxColor(txtVertColor[i], platform::RGBFromColor(main_.txtVert[i]->palette().color(QPalette::Text)));
    chkVert[i]->setChecked(main_.chkVert[i]->isChecked());
    txtHorz[i]->setText(main_.txtHorz[i]->text());
    SetBoxColor(txtHorzColor[i], platform::RGBFromColor(main_.txtHorz[i]->palette().color(QPalette::Text)));
    chkHorz[i]->setChecked(main_.chkHorz[i]->isChecked());
  }
  SetBoxColor(Text1, TView::BackColor);
  // The sliders are connected by now, so a change of value writes back to the global: a stored
  // speed of 15 is cut to the slider's limit of 10, and the global becomes 10.
  sliOrient->setValue(TView::TumbleOrient);
  sliTilt->setValue(TView::TumbleTilt);
  sliRoll->setValue(TView::TumbleRoll);
  sliSpin->setValue(TView::TumbleSpin);
}

void dlgSettings::txtVertColor_Click(int i) {
  // The picker works on a copy, so the choice list stays as it is until OK.
  long colour = TView::VertPlaneChoices[i].Color;
  ReportSupport::gfnPickColor(this, colour);
  SetBoxColor(txtVertColor[i], colour);
  chkVert[i]->setFocus();
}

void dlgSettings::txtHorzColor_Click(int i) {
  long colour = TView::HorzConeChoices[i].Color;
  ReportSupport::gfnPickColor(this, colour);
  SetBoxColor(txtHorzColor[i], colour);
  chkHorz[i]->setFocus();
}

void dlgSettings::Text1_Click() {
  long colour = TView::BackColor;
  ReportSupport::gfnPickColor(this, colour);
  // Stored at once, before OK, because the 3-D view reads the background from this global when it
  // is redrawn below.
  TView::BackColor = colour;
  SetBoxColor(Text1, colour);
  // A curve whose colour is the new background would vanish: it turns black, or white on black.
  const long replacement = colour == 0 ? 0xFFFFFF : 0;
  for (int i = 0; i <= 3; ++i) {
    // The replacement goes to the dialog's boxes; the curves themselves follow on OK.
    if (BoxColor(txtVertColor[i]) == colour) SetBoxColor(txtVertColor[i], replacement);
    if (BoxColor(txtHorzColor[i]) == colour) SetBoxColor(txtHorzColor[i], replacement);
  }
  // view3D is null until the main window has made its view.
  if (main_.view3D) main_.view3D->Draw();
}

void dlgSettings::OKButton_Click() {
  for (int i = 0; i <= 3; ++i) {
    auto& p = TView::VertPlaneChoices[i];
    const std::string vt = txtVert[i]->text().toStdString();
    // A text that is no number keeps the entry's angle, as the main window's rows do.
    if (rt::IsNumeric(vt)) {
      try {
        // A text may pass IsNumeric and still make CSng throw. The angle then stays, while the
        // colour and the check below are stored all the same.
        p.Angle = rt::CSng(vt);
      } catch (...) {
      }
    }
    p.Color = BoxColor(txtVertColor[i]);
    p.Checked = chkVert[i]->isChecked() ? 1 : 0;
    auto& c = TView::HorzConeChoices[i];
    const std::string ht = txtHorz[i]->text().toStdString();
    if (rt::IsNumeric(ht)) {
      try {
        c.Angle = rt::CSng(ht);
      } catch (...) {
      }
    }
    c.Color = BoxColor(txtHorzColor[i]);
    c.Checked = chkHorz[i]->isChecked() ? 1 : 0;
  }
  // The choice lists must be complete here, since showChoiceRows fills the main window's rows from
  // them.
  main_.showChoiceRows();
  TView::gsbSaveViewSettings();
  if (main_.view3D) {
    main_.view3D->InitWEB();
    main_.view3D->Draw();
  }
  main_.Canvas2d_Paint();
  accept();
}

void dlgSettings::CancelButton_Click() {
  // butSetting_Click saved the settings just before it opened the dialog, so this brings back the
  // values of that moment.
  TView::gsbLoadViewSettings();
  reject();
}
