#pragma once
// frmIndoorPrintDetails, the interior report's "Print Details" dialog on reportkit's
// frmPrintDetails: the five section boxes ticked from the settings in memory (this run only, never
// written back), copies 0 to 10, and the print run of the ticked sections in their fixed order
// (summary, candela tabulation, zonal lumens, CU table, polar curves), one document per copy.
#include "reportkit/frmPrintDetails.h"

namespace platform {
class ImageControl;
}

class frmIndoorPrintDetails : public frmPrintDetails {
  Q_OBJECT
 public:
  // banner and picture are the report window's banner (LEAD2) and luminaire picture (LEAD1).
  frmIndoorPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                        QWidget* parent = nullptr);


  QCheckBox *chkSummary, *chkCandelaArray, *chkZonalLumens, *chkCUTable, *chkPolarCurves;

 private:
  const platform::ImageControl* banner_;
  const platform::ImageControl* picture_;
};
