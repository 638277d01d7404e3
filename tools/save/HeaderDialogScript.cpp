#include "tools/save/HeaderDialogScript.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <utility>
#include <vector>

#include "platform/ScriptedActions.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmIESLabels.h"
#include "tools/save/frmTM14.h"

namespace Stashor {
namespace {

using Boxes = std::vector<std::pair<QString, QLineEdit*>>;

// Logs what the dialog offers, types the answer's fields into its boxes and tells whether the
// answer is OK. The boxes are named by the dialog's own names, which its controls do not carry.
bool answer(const QString& dialog, const QString& title, const Boxes& boxes, QComboBox* combo) {
  QJsonObject offered;
  for (const auto& [name, box] : boxes) offered.insert(name, box->text());
  if (combo) offered.insert(QStringLiteral("Combo1"), combo->currentText());
  platform::ScriptedActions a =
      platform::TakeScriptedActions(platform::DialogScriptVar, platform::DialogLogVar,
                                    QJsonObject{{"dialog", dialog}, {"title", title}, {"boxes", offered}}, true)
          .value_or(platform::ScriptedActions{});
  if (a.press.compare(QStringLiteral("OK"), Qt::CaseInsensitive) != 0) return false;
  for (const auto& [name, text] : a.sets) {
    if (combo && name == QStringLiteral("Combo1")) combo->setCurrentIndex(text.toInt() - 1);
    for (const auto& [boxName, box] : boxes)
      if (boxName == name) box->setText(text);
  }
  return true;
}

}  // namespace

void gsbScriptHeaderDialogs() {
  if (!platform::HasScriptedActions(platform::DialogScriptVar)) return;
  frmTM14::ShowHook = [](frmTM14& d) {
    const Boxes boxes = {{"txtTEST", d.txtTEST},     {"txtLUMCAT", d.txtLUMCAT}, {"txtLUMINAIRE", d.txtLUMINAIRE},
                         {"txtLAMP", d.txtLAMP},     {"txtMORE", d.txtMORE},     {"txtOTHER1", d.txtOTHER1},
                         {"txtOTHER2", d.txtOTHER2}, {"txtVA", d.txtVA},         {"txtDA", d.txtDA},
                         {"txtBase", d.txtBase},     {"txtSide", d.txtSide},     {"txtEnd", d.txtEnd}};
    if (answer(QStringLiteral("frmTM14"), d.windowTitle(), boxes, d.Combo1))
      d.cmdOK_Click();
    else
      d.cmdCancel_Click();
  };
  frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) {
    const Boxes boxes = {{"txtManufac", d.txtManufac}, {"txtTest", d.txtTest},     {"txtLuminaire", d.txtLuminaire},
                         {"txtLumcat", d.txtLumcat},   {"txtLamp", d.txtLamp},     {"txtIssue", d.txtIssue},
                         {"txtLength", d.txtLength},   {"txtWidth", d.txtWidth},   {"txtC0", d.txtC0},
                         {"txtC90", d.txtC90},         {"txtC180", d.txtC180},     {"txtC270", d.txtC270},
                         {"txtTemp", d.txtTemp},       {"txtCri", d.txtCri}};
    if (answer(QStringLiteral("frmEULUMDAT"), d.windowTitle(), boxes, nullptr))
      d.cmdOK_Click();
    else
      d.cmdCancel_Click();
  };
  frmIESLabels::ShowHook = [](frmIESLabels& d) {
    Boxes boxes;
    for (const auto& [name, box] : Boxes{{"txtTest", d.txtTest}, {"txtTestLab", d.txtTestLab},
                                         {"txtManufac", d.txtManufac}, {"txtIssueDate", d.txtIssueDate}})
      if (box->isVisibleTo(&d)) boxes.emplace_back(name, box);
    if (answer(QStringLiteral("frmIESLabels"), d.windowTitle(), boxes, nullptr))
      d.cmdOK_Click();
    else
      d.cmdCancel_Click();
  };
}

}  // namespace Stashor
