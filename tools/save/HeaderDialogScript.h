#pragma once
// The header dialogs answered by script, as the common dialogs are (platform/CommonDialog.h), so
// that tests can drive the saving tool's process from outside: with VELDRA_DIALOG_SCRIPT set, a
// header dialog takes the next line of that script in place of being shown. The line is "CANCEL",
// or "OK" followed by "|<box>=<text>" fields that are typed into the named boxes first (txtTEST,
// txtVA, ... as the dialogs name them; Combo1=<entry number from 1>). A script that is used up
// cancels. VELDRA_DIALOG_LOG gets one JSON line per dialog: "dialog" (frmTM14, frmEULUMDAT or
// frmIESLabels, whose boxes are only those it shows), "title", "boxes" (the texts as offered) and
// "answer".
namespace Stashor {

// Installs the scripted answers when VELDRA_DIALOG_SCRIPT names a script; else nothing changes.
void gsbScriptHeaderDialogs();

}  // namespace Stashor
