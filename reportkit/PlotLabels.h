#pragma once
// Where the labels of one plot stand, so that none is written on or against another or past the
// plot's area. Coordinates are the plot's user units with y growing upward; a label's place is its
// top-left corner, so that it covers x .. x + width and y - height .. y.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ReportSupport {

class LabelPlaces {
 public:
  // area: where labels may stand (an empty area: anywhere); gap: the room kept free across and up
  // and down between two labels.
  LabelPlaces(const QRectF& area, QSizeF gap) : area_(area), gap_(gap) {}

  // A label that stands at at whatever is there: later labels keep clear of it.
  void Take(QPointF at, QSizeF size) { taken_.push_back(QRectF(at.x(), at.y() - size.height(), size.width(), size.height())); }

  // The place nearest to at, at most reach away across and up and down, where a label of size
  // stands inside the area and clear of the labels placed before it: at itself first, then (with
  // a reach) with at on another of its corners, then on places around at, nearest first. That
  // place is taken; none is when no place within reach is free (the caller leaves the label out).
  std::optional<QPointF> Place(QPointF at, QSizeF size, QSizeF reach = {}) {
    const double w = size.width(), h = size.height();
    std::vector<QPointF> tries{at};
    if (!reach.isEmpty()) tries.insert(tries.end(), {{at.x() - w, at.y()}, {at.x(), at.y() + h}, {at.x() - w, at.y() + h}});
    const double stepX = std::max(gap_.width(), w / 8), stepY = std::max(gap_.height(), h / 4);
    const bool around = !reach.isEmpty() && stepX > 0 && stepY > 0;
    const int nx = around ? int(reach.width() / stepX) : 0, ny = around ? int(reach.height() / stepY) : 0;
    std::vector<QPointF> offsets;
    for (int i = -nx; i <= nx; ++i)
      for (int j = -ny; j <= ny; ++j)
        if (i != 0 || j != 0) offsets.push_back({i * stepX, j * stepY});
    auto far = [&](QPointF d) { return std::hypot(d.x() / reach.width(), d.y() / reach.height()); };
    std::stable_sort(offsets.begin(), offsets.end(), [&](QPointF a, QPointF b) { return far(a) < far(b); });
    for (QPointF d : offsets) tries.push_back(at + d);
    for (QPointF p : tries) {
      const QRectF r(p.x(), p.y() - h, w, h);
      if (free(r)) {
        taken_.push_back(r);
        return p;
      }
    }
    return std::nullopt;
  }

 private:
  bool free(const QRectF& r) const {
    if (!area_.isEmpty() && !area_.contains(r)) return false;
    const QRectF clear = r.adjusted(-gap_.width(), -gap_.height(), gap_.width(), gap_.height());
    return std::none_of(taken_.begin(), taken_.end(), [&](const QRectF& t) { return clear.intersects(t); });
  }

  QRectF area_;
  QSizeF gap_;
  std::vector<QRectF> taken_;
};

}  // namespace ReportSupport
