#pragma once
// CatalyxKeeper's start: the settings application, the plot options, the six-field command line
// (any other start is refused), then the browser window, which lives until it closes.
#include <QApplication>

#include <string>

namespace Catalyx {

// The refusal of a start without a host, followed at once by the command line.
std::string gfnRefusalText(const std::string& commandLine);
int Main(int argc, char** argv);

}  // namespace Catalyx
