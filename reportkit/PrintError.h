#pragma once
// The box every print shows when the printer fails: "Print Error", with the printer's reason
// (a PDF file that cannot be written names the file and why).
#include <QString>

#include <exception>

#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

class QWidget;

namespace PrintError {

inline constexpr const char* Title = "Print Error";

// The box's text for an error's description.
inline QString Message(const QString& description) {
  return QStringLiteral("The following error occured while attempting to print '") + description +
         QStringLiteral("'. If possible, correct the problem and try again.");
}

inline void Show(const std::exception& e, QWidget* parent) {
  // The description may name the file printed into.
  platform::MsgBox(Message(platform::NamesToQString(rt::errorTextOf(e))), rt::vbExclamation | rt::vbSystemModal,
                   QString::fromLatin1(Title), parent);
}

}  // namespace PrintError
