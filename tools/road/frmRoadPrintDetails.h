#pragma once
// frmRoadPrintDetails, the roadway report's "Print Details" dialog on reportkit's frmPrintDetails:
// the six section boxes ticked from the settings in memory ("LCS Graph" unticked and disabled
// when the file has no LCS zone lumens), and the print run of the ticked pages in their fixed
// order (summary, candela tabulation, CU graph and flux, polar curves, isolines, LCS graph), one
// document per copy. The settings are never written back.
#include "reportkit/frmPrintDetails.h"

namespace platform {
class ImageControl;
}

class frmRoadPrintDetails : public frmPrintDetails {
  Q_OBJECT
 public:
  // banner and picture are the report window's banner (LEAD2) and luminaire picture (LEAD1).
  frmRoadPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                      QWidget* parent = nullptr);

  void Form_Load();

  QCheckBox *chkSummary, *chkCandela, *chkCUGraph, *chkPolarCurves, *chkIsolines, *chkLCS;

 private:
  const platform::ImageControl* banner_;
  const platform::ImageControl* picture_;
};
