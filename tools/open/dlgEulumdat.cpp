#include "platform/FormSize.h"
#include "tools/open/dlgEulumdat.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/ToolFrame.h"
#include "platform/QtText.h"
#include "platform/SuitePicture.h"
#include "platform/Windows.h"
#include "tools/open/modOpen.h"

dlgEulumdat::dlgEulumdat(QWidget* parent) : QDialog(parent) {
  setWindowTitle("EULUMDAT Lamping Options");
  // Fixed dialog border, no minimise or maximise box; a tool window, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  fraVLD = new QGroupBox("You Can:", this);
  lstChoice = new QListWidget(fraVLD);
  labVLD1 = new QLabel("* Select a lamp to use - Select lamp, click Ok", fraVLD);
  labVLD2 = new QLabel("* Leave as is (candela per 1000 lumens) - Click Ok", fraVLD);
  auto* frame = new QVBoxLayout(fraVLD);
  frame->addWidget(labVLD1);
  frame->addWidget(lstChoice);
  frame->addWidget(labVLD2);

  Label1 = new QLabel("This file contains X lamping option(s)", this);
  imgVeldra = new QLabel(this);
  imgVeldra->setPixmap(platform::SuitePicture(32));
  OKButton = new QPushButton("OK", this);
  OKButton->setDefault(true);
  cmdHelp = new QPushButton("Help", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(imgVeldra);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(fraVLD);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(lstChoice, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { lstChoice_DblClick(item); });
  // cmdHelp has no action.
}

int dlgEulumdat::Hang() {
  exec();
  return lstChoice->currentItem() && lstChoice->currentItem()->isSelected() ? lstChoice->currentRow() : -1;
}

void dlgEulumdat::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    Form_Load();
  }
  QDialog::showEvent(event);
}

// Centred over the host's main window, found by its caption; without one the dialog stays
// where the window system puts it.
void dlgEulumdat::Form_Load() {
  const std::string caption = ToolFrame::gfnHostCaption(ToolFrame::ExchangeSection);
  const platform::Windows::Handle host = platform::Windows::FindByCaption(platform::ToQString(caption));
  const QRect rect = host != 0 ? platform::Windows::Rect(host) : QRect();
  if (!rect.isEmpty()) {
    if (layout()) layout()->activate();
    adjustSize();
    const QRect frame = frameGeometry();  // the dialog's outer size, as the window's rectangle is
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(
        QPoint(rect.left() + rect.width() / 2 - frame.width() / 2, rect.top() + rect.height() / 2 - frame.height() / 2),
        frame.size()));
  }
  platform::Windows::SetTopmost(this, true);
}

void dlgEulumdat::OKButton_Click() { hide(); done(QDialog::Accepted); }

void dlgEulumdat::lstChoice_DblClick(QListWidgetItem* item) {
  lstChoice->setCurrentItem(item);
  hide();
  done(QDialog::Accepted);
}

// Closing from the title bar only hides the dialog; the selection stands as it is.
void dlgEulumdat::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
  done(QDialog::Rejected);
}

int dlgEulumdat::Ask(const std::string& caption, const std::string& label, const std::vector<std::string>& items) {
  dlgEulumdat dlg;
  dlg.setWindowTitle(platform::NamesToQString(caption));  // "Lamping Options: <name>"
  dlg.lstChoice->clear();
  dlg.Label1->setText(platform::ToQString(label));
  for (const std::string& item : items) dlg.lstChoice->addItem(platform::ToQString(item));
  dlg.lstChoice->setCurrentRow(-1);
  return dlg.Hang();
}

void dlgEulumdat::Install() { modOpen::gLampingHandler = &dlgEulumdat::Ask; }
