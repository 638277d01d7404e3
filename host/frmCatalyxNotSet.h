#pragma once
// What the host's "Catalyx" entry shows while the installation names no web library address
// (the machine registry's Web key has no "CatalyxURL"): a page of our own that says so, where the
// address is set, and a button that opens the libraries installed on this computer in the
// library tool, started beside this host.
#include <QDialog>
#include <string>

class QPushButton;
class QTextBrowser;

class frmCatalyxNotSet : public QDialog {
  Q_OBJECT
 public:
  // registryFile: the machine registry file in which the address is set.
  explicit frmCatalyxNotSet(const std::string& registryFile, QWidget* parent = nullptr);

  QTextBrowser* txtPage;
  QPushButton* cmdOpenLibraries;  // closes the page with Accepted: open the installed libraries
  QPushButton* cmdClose;

  // The page's text for a registry file.
  static QString PageHtml(const std::string& registryFile);
};

namespace VeldraMain {
// Shows the page modally; after "Open Installed Libraries" starts the library tool beside the
// host (a box says so when no library tool is installed).
void gsbShowCatalyxNotSet();
}  // namespace VeldraMain
