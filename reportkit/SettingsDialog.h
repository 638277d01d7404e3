#pragma once
// What the report tools' settings dialogs share: Ok, Cancel and the close box. Ok, once the dialog
// has taken its controls into memory, marks the dialog not cancelled, saves and closes; Cancel, the
// close box and Esc put back what the dialog's restore step holds (its SettingsSnapshot and
// anything else it changed) and close with ReportSupport::gDialogCancelled at -1, writing nothing.
// Each dialog keeps its own controls, layout, texts and save.
#include <QDialog>

#include <functional>
#include <vector>
#include <utility>

#include <QString>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ReportFrame {

class ReportSettingsValues;

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // Cancel: restores and closes, cancelled.
  void cmdCancel_Click();
  // The close box and Esc cancel as Cancel does; after Ok or Cancel it only closes.
  void reject() override;
  // Runs the dialog modally, cancelled until Ok; in tests the action script answers it (by the
  // dialog's name), with Cancel when the script holds no line for it.
  void ShowModal(const char* name);

  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr, *cmdRestore = nullptr;

  // A colour swatch of the dialog: its button showing the colour that Ok stores.
  struct Swatch {
    QPushButton* pic = nullptr;
    long color = 0;
    void Set(long c);
  };

 protected:
  SettingsDialog(QWidget* parent, std::function<void()> restore);
  // The dialogs' controls: w named, a named check box with its text, and the button of swatch s,
  // at the design's 495 x 255 twips at least, that opens the colour dialog with its colour.
  template <class W>
  static W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
  }
  static QCheckBox* check(const char* name, const char* text);
  QPushButton* swatch(Swatch& s, const QString& name);
  // Check boxes each bound to a boolean setting (the report sections and the copy buttons' box):
  // shown from s, and taken into s by Ok.
  using CheckKeys = std::vector<std::pair<QCheckBox*, const char*>>;
  static void gsbShowChecks(const CheckKeys& boxes, const ReportSettingsValues& s);
  static void gsbTakeChecks(const CheckKeys& boxes, ReportSettingsValues& s);
  // Ok's plot extent: PlotExtentsStatic, and when it is on the leading number of the value box
  // (regional format) as PlotExtentsStaticValue.
  static void gsbTakePlotExtents(ReportSettingsValues& s, bool isStatic, const QLineEdit* value);
  // Ok is the default button and runs okClick; Cancel runs cmdCancel_Click.
  void gsbWireOkCancel(QPushButton* ok, QPushButton* cancel, std::function<void()> okClick);
  // The column of Ok, Cancel, Help and the defaults button (restoreCaption) that top gets beside
  // the settings, each at least the design's 1272 x 312 twips and as large as this desktop's font
  // needs; Ok and Cancel wired as gsbWireOkCancel does, Help and the defaults button to their runs.
  void gsbAddButtonColumn(QBoxLayout* top, const char* restoreCaption, std::function<void()> okClick,
                          std::function<void()> helpClick, std::function<void()> restoreClick);
  // Ok's end, once the controls are in memory: not cancelled, then save, then the dialog closes.
  void gsbFinishOk(const std::function<void()>& save);

 private:
  std::function<void()> restore_;
  bool closingByCode_ = false;
};

// The report tools' settings dialogs (interior, roadway, floodlight): the controls each holds the
// same way, the Summary box that enables Banner, Help with the tool's topic, and Reset Defaults,
// which puts the tool's defaults into memory and shows them (saving nothing).
class ReportSettingsDialog : public SettingsDialog {
  Q_OBJECT
 public:
  // Shows the settings in memory on the controls.
  virtual void msbSetSettings() = 0;
  void cmdRestore_Click();
  void cmdHelp_Click();
  void chkSummary_Click();

  QCheckBox *chkDisableCopyButtons = nullptr, *chkSummary = nullptr, *chkBanner = nullptr, *chkCandela = nullptr,
            *chkPolar = nullptr;
  QSpinBox* spnPolarLineWeight = nullptr;
  QRadioButton *optPlotMaxCd = nullptr, *optPlotStatic = nullptr;
  QLineEdit* txtPlotStaticValue = nullptr;
  QCheckBox* chkSeparatePlots = nullptr;

 protected:
  ReportSettingsDialog(QWidget* parent, std::function<void()> restore, std::function<void()> defaults, long helpTopic);
  // The button column with "Reset Defaults", Help and the defaults button wired to their runs.
  void gsbAddButtonColumn(QBoxLayout* top, std::function<void()> okClick);

 private:
  std::function<void()> defaults_;
  long helpTopic_;
};

}  // namespace ReportFrame
