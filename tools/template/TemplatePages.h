#pragma once
// The printed template report: the template page (banner, the template at true size from the
// window's picture's drawing, the description's first eight lines and the layout data lines
// right-aligned to the template's edge) and the luminaire layout page (file name, description,
// layout data, the table of luminaire locations with their tilt corrections, the luminaire
// picture), on reportkit's page routines with the template's layout; the "Print Details" dialog;
// and the wrapped text of the symbol picker's pictures.
#include <string>

#include "reportkit/frmPrintDetails.h"

class frmTemplate;
namespace platform {
class ImageControl;
class PictureBox;
class Surface;
}  // namespace platform

namespace TemplateMod {

// description and layout data are the window's texts, lines ended by CR LF.
void gsbPrintTemplatePage(const platform::ImageControl* banner, platform::PictureBox& picIsoCD,
                          const std::string& description, const std::string& specification);
void gsbPrintEchoPage(const platform::ImageControl* picture, const std::string& description,
                      const std::string& specification);
// " " + the current symbol's name upper-cased (+ " " + text) at (x, y), broken once at the last
// blank that fits within width when it is wider.
void gsbPrintWrappedText(platform::Surface& target, double x, double y, double width, const std::string& text);

}  // namespace TemplateMod

class frmTemplatePrintDetails : public frmPrintDetails {
  Q_OBJECT
 public:
  explicit frmTemplatePrintDetails(frmTemplate* form);
  void cmdOk_Click() override;
  void SetPageLayout() override;
  int FirstPageNumber() const override;

  QCheckBox* chkInclEchoPage = nullptr;

 private:
  frmTemplate* form_;
};
