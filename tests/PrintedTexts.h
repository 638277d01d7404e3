#pragma once
// The texts a printer recorded (Printer::RecordInto), each with its top-left corner in twips of
// the page and the number of the page it lies on, in the order they were printed.
#include <QPointF>
#include <QString>
#include <vector>

#include "platform/RecordingTarget.h"
#include "platform/Surface.h"

struct PrintedText {
  QString text;
  QPointF at;  // twips
  int page;
};

inline std::vector<PrintedText> PrintedTexts(const platform::RecordingTarget& rec, platform::Surface& page) {
  std::vector<PrintedText> out;
  int number = 1;
  for (const auto& c : rec.calls) {
    if (c.kind == platform::RecordingTarget::Call::Page) number = int(c.index);
    if (c.kind == platform::RecordingTarget::Call::Text)
      out.push_back({rec.texts[c.index].text, page.FromPixels(rec.texts[c.index].topLeft), number});
  }
  return out;
}
