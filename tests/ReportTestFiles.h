#pragma once
// The fixtures that take a printed report to its widest figures and names, and a file's record as a
// report tool fetches it.
#include <string>

#include "exchange/ToolFrame.h"
#include "readers/PhotometricRecord.h"
#include "readers/VeldraMain.h"

// A narrow floodlight of 2.2 million candela in a 2.5-degree web (EULUMDAT, quarter symmetry), its
// values written with three decimals.
inline std::string BrightFloodFixture() { return std::string(VELDRA_FIXTURES) + "/report/bright_narrow_flood.ldt"; }
// An area light whose file name has 70 characters.
inline std::string LongNameFixture() {
  return std::string(VELDRA_FIXTURES) +
         "/report/AREA_LIGHT_600X600_OPAL_DIFFUSER_SQUARE_WITH_GLASS-MEASURED_CIE_4K.ies";
}

// A floor uplighter (EULUMDAT, corpus): 98 % of its light above the horizontal, the rest below.
inline std::string UplightReportFile() { return std::string(VELDRA_CORPUS) + "/ldt/qle_floor_uplight.ldt"; }

// The file read by the host's readers, with its candela multiplied as the report frame takes it;
// message receives the reader's complaint (empty when it reads).
inline PhotometricRecord ReportTestFile(std::string path, std::string& message) {
  ReadPhotometricFile(path, message);
  PhotometricRecords fetched;
  fetched.ReDim(1);
  ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, 1, fetched, 1, -1);
  return fetched(1);
}
