#include "host/frmSysInfo.h"

#include <QLabel>

#include "host/DialogGeometry.h"
#include "host/SystemMetrics.h"
#include "platform/QtText.h"

using VeldraMain::TwipsRect;

frmSysInfo::frmSysInfo(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("System Information"));
  VeldraMain::MakeFixedDialog(this, 7110, 6330);
  struct Row {
    const char* label;
    QLineEdit** box;
  };
  auto frame = [this](const char* caption, int top, std::initializer_list<Row> rows) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), this);
    f->setGeometry(TwipsRect(120, top, 5415, 300 + int(rows.size()) * 360));
    int y = 270;
    for (const Row& r : rows) {
      auto* l = new QLabel(QString::fromLatin1(r.label), f);
      l->setGeometry(TwipsRect(120, y + 30, 2900, 255));
      auto* e = new QLineEdit(f);
      e->setGeometry(TwipsRect(3060, y, 2235, 300));
      e->setReadOnly(true);
      e->setStyleSheet(QStringLiteral("QLineEdit{background: palette(button);}"));
      *r.box = e;
      y += 360;
    }
    return f;
  };
  fraProcessor = frame("Processor And Operating System", 60,
                       {{"Processor", &txtProcessor}, {"System Name", &txtOS}, {"Version Number", &txtVerNo},
                        {"Build", &txtBuild}, {"Service Pack", &txtSP}});
  fraDisplay = frame("Display", 2220,
                     {{"Adapter Type", &txtVideoCard}, {"Resolution", &txtResolution}, {"Color Setting", &txtColorType},
                      {"Font Type", &txtFontType}});
  fraMemory = frame("Memory And Disk Space (MB)", 4020,
                    {{"Total Physical Memory", &txtTotalPhysMem}, {"Total Physical Memory Available", &txtAvailPhysMem},
                     {"Total Virtual Memory", &txtTotalVirtMem}, {"Total Virtual Memory Available", &txtAvailVirtMem},
                     {"Available Disk Space", &txtDiskSpace}});
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setGeometry(TwipsRect(5700, 120, 1212, 312));
  cmdClose->setDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, &frmSysInfo::cmdClose_Click);
  VeldraMain::FitFixedDialog(this);
  VeldraMain::CentreOnScreen(this);
  Form_Load();
}

void frmSysInfo::Form_Load() {
  auto q = [](const std::string& s) { return platform::ToQString(s); };
  txtProcessor->setText(q(SystemMetrics::ProcessorName()));
  SystemMetrics::OSInfo os;
  SystemMetrics::gsbWindowsVersion(os);
  txtOS->setText(q(os.OSName));
  txtVerNo->setText(q(os.OSVersion));
  txtBuild->setText(q(os.OSBuild));
  txtSP->setText(q(os.OSServicePack));
  long tp = 0, ap = 0, tv = 0, av = 0, disk = 0;
  std::string color, resolution, font;
  SystemMetrics::gsbSystemMetrics(tp, ap, tv, av, disk, color, resolution, font);
  txtVideoCard->setText(q(SystemMetrics::gfnVideoAdapterName()));
  txtResolution->setText(q(resolution));
  txtColorType->setText(q(color));
  txtFontType->setText(q(font));
  txtTotalPhysMem->setText(QString::number(tp));
  txtAvailPhysMem->setText(QString::number(ap));
  txtTotalVirtMem->setText(QString::number(tv));
  txtAvailVirtMem->setText(QString::number(av));
  txtDiskSpace->setText(QString::number(disk));
}

void frmSysInfo::cmdClose_Click() { accept(); }
