#pragma once
// A record written as an LM-63-2002 file through the suite's IES composer, for tests that hand a
// rewritten record to a program that reads files.
#include <cstdio>
#include <fstream>
#include <string>

#include "readers/IesLineWrap.h"
#include "readers/SaveIES.h"

// Writes the record as an LM-63-2002 file with candela to 6 decimals, so that a rewrite reads back
// as it was made.
inline void WriteAsIes(const PhotometricRecord& r, const std::string& path) {
  IesLineWrap::Buffer text(IesLineWrap::kLimit2002);
  SaveIES::gsbComposeIES(r, [](double cd) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", cd);
    return std::string(buf);
  }, text);
  const bool formatLine = r.Keywords.Count() >= 1 && r.Keywords(1).rfind("IESNA", 0) == 0;
  std::ofstream(path, std::ios::binary) << (formatLine ? "" : "IESNA:LM-63-2002\r\n") << text.Text() << "\r\n";
}
