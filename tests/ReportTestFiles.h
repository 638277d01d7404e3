#pragma once
// The fixtures that take a printed report to its widest figures and names, a relative floodlight
// whose figures are worked out by hand, and a file's record as a report tool fetches it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrame.h"
#include "readers/PhotometricRecord.h"
#include "readers/VeldraMain.h"

// A narrow floodlight of 2.2 million candela in a 2.5-degree web (EULUMDAT, quarter symmetry), its
// values written with three decimals.
inline std::string BrightFloodFixture() { return std::string(VELDRA_FIXTURES) + "/report/bright_narrow_flood.ldt"; }
// A floodlight of relative photometry (EULUMDAT, rotational symmetry): one lamp of 155000 lm and
// 100 cd/klm, 15500 cd, in every direction from 0 to 90 degrees (light at 90, none measured above,
// so no LCS zones), 2 pi 15500 = 97389 lm in all.
inline std::string RelativeFloodFixture() { return std::string(VELDRA_FIXTURES) + "/report/relative_flood_155000.ldt"; }
// An area light whose file name has 70 characters.
inline std::string LongNameFixture() {
  return std::string(VELDRA_FIXTURES) +
         "/report/AREA_LIGHT_600X600_OPAL_DIFFUSER_SQUARE_WITH_GLASS-MEASURED_CIE_4K.ies";
}

// A floor uplighter (EULUMDAT, corpus): 98 % of its light above the horizontal, the rest below. Its
// lines end in LF alone, which the host's reader repairs into a copy beside the file: a copy with
// CR LF line ends in the scratch folder is read instead, so nothing is written beside the corpus.
inline std::string UplightReportFile() {
  const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                     ("veldra-uplight-" + std::to_string(::getpid())) / "qle_floor_uplight.ldt";
  if (!std::filesystem::exists(copy)) {
    std::ifstream in(std::string(VELDRA_CORPUS) + "/ldt/qle_floor_uplight.ldt", std::ios::binary);
    std::string text, line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += line + "\r\n";
    }
    std::filesystem::create_directories(copy.parent_path());
    std::ofstream(copy, std::ios::binary) << text;
  }
  return copy.string();
}

// The file read by the host's readers, with its candela multiplied as the report frame takes it;
// message receives the reader's complaint (empty when it reads).
inline PhotometricRecord ReportTestFile(std::string path, std::string& message) {
  ReadPhotometricFile(path, message);
  PhotometricRecords fetched;
  fetched.ReDim(1);
  ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, 1, fetched, 1, -1);
  return fetched(1);
}
