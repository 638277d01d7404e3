#pragma once
// The lamp page's controls that the editor's General tab and the wizard's first two pages both
// hold, under the same names: the five lamp boxes (in LampFieldTexts' order, reportkit/WarnList.h),
// the units, the shape with its three sizes and the housing picture, and the tilt angles' count and
// grid. Each window derives from it, builds and fills them its own way and keeps its own tilt
// switch and lamp-to-luminaire choice.
#include "platform/FormWidgets.h"

struct LampPageControls {
  QLineEdit *txtNumLamps = nullptr, *txtLumPerLamp = nullptr, *txtMultiplier = nullptr, *txtBallast = nullptr,
            *txtWatt = nullptr;
  QComboBox* lmpCmbShape = nullptr;
  QRadioButton *rdoFeet = nullptr, *rdoMeters = nullptr;
  QLabel *lmpLabWidth = nullptr, *lmpLabLength = nullptr, *lmpLabHeight = nullptr;
  QLineEdit *txtWidth = nullptr, *txtLength = nullptr, *txtHeight = nullptr;
  platform::PictureBox* lmpPicHousing = nullptr;
  QLineEdit* lmpTxtNumAngles = nullptr;
  platform::GridView* lmpGridTiltMultiplier = nullptr;
};
