#pragma once
// frmFloodPrintDetails, the floodlight report's "Print Details" dialog on reportkit's
// frmPrintDetails: the five section boxes ticked from the settings in memory (this run only),
// copies 0 to 10, and the print run of the ticked sections in their fixed order (summary, candela
// tabulation, lumen tabulation, axial display, isocandela plot), one document per copy.
#include "reportkit/frmPrintDetails.h"

namespace platform {
class ImageControl;
class PictureBox;
}  // namespace platform

class frmFloodPrintDetails : public frmPrintDetails {
  Q_OBJECT
 public:
  // The report window's banner (LEAD2), luminaire picture (LEAD1) and charts.
  frmFloodPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                       platform::PictureBox* axial, platform::PictureBox* isocandela, QWidget* parent = nullptr);


  QCheckBox *chkSummary, *chkCandelaArray, *chkLumenArray, *chkAxialDisplay, *chkIsocandelaPlot;

 private:
  const platform::ImageControl* banner_;
  const platform::ImageControl* picture_;
  platform::PictureBox* axial_;
  platform::PictureBox* isocandela_;
};
