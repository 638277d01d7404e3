#pragma once
// The widgets and controls the tools' forms hold by pointer, declared for their headers; a form's
// source includes the ones it builds.

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace platform {
class GridView;
class ImageControl;
class PictureBox;
class RichTextBox;
class UnboundGridModel;
class WebBrowser;
}  // namespace platform
