#pragma once
// The editing tool's raw text composer: record 1 of VeldraMain::ScratchRecords as the IES text that
// the Edit Raw dialog shows, by the suite's composer (readers/SaveIES.h). The module keeps the last
// composed text; the raw text parser's keyword check looks into it.
#include <string>

namespace SaveIES {

// The text of record 1: keyword lines as stored (no format line added or replaced), value lists
// wrapped at 256 when line 1 is exactly "IESNA:LM-63-2002" and at 132 otherwise, candela values
// "#0.00#", no final CR LF. On a failure asks "<error>" CR LF "OK to Retry, Cancel to quit." titled
// "Error saving <file path>": OK gives the text composed up to the failure, Cancel an empty text.
std::string gfnBuildIESText();
// The last composed text (up to a failure, when one stopped it); empty before the first.
const std::string& gfnComposedText();

}  // namespace SaveIES
