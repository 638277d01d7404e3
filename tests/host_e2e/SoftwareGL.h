#pragma once
// What the end-to-end tests of the programs with a 3-D view read of their software GL (OSMesa and
// the LLVM it brings): the GL and OSMesa functions a program file imports, and which parts of the
// software GL a running process has mapped.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "tests/EventWait.h"

namespace softwaregl {

inline const std::vector<std::string> kParts = {"libOSMesa", "libLLVM"};

// The GL (not GLU) and OSMesa functions the program imports (nm): none where its GL calls go
// through its own jumps to OSMesa, which it opens at the first call.
inline std::vector<std::string> ImportedGLFunctions(const std::string& program) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--undefined-only"), QString::fromStdString(program)});
  if (!nm.waitForFinished(30000) || nm.exitCode() != 0) return {"(nm could not read " + program + ")"};
  std::vector<std::string> imported;
  for (const QString& line : QString::fromLatin1(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QString symbol = line.trimmed().section(QLatin1Char(' '), -1);
    if ((symbol.startsWith(QStringLiteral("gl")) && !symbol.startsWith(QStringLiteral("glu"))) ||
        symbol.startsWith(QStringLiteral("OSMesa")))
      imported.push_back(symbol.toStdString());
  }
  return imported;
}

// The parts of the software GL that the process has mapped, in the order of kParts.
inline std::vector<std::string> MappedParts(int pid) {
  const std::string maps = readText("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> mapped;
  for (const std::string& part : kParts)
    if (maps.find(part) != std::string::npos) mapped.push_back(part);
  return mapped;
}

}  // namespace softwaregl
