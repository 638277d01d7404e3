// The 3-D view that frmView creates: a view that draws nothing yet.
#include "tools/view/View3D.h"

namespace TView {

std::unique_ptr<View3D> gfnNew3DView(QWidget*) { return std::make_unique<View3D>(); }

}  // namespace TView
