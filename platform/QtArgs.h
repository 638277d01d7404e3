#pragma once
// QApplication's share of a program's command line: the program's name alone. Qt takes the
// arguments it knows ("-reverse", "-stylesheet=x" ...) out of the list it is given, so a file
// of such a name would be taken as an option and never opened; the program reads its own
// arguments from main's argc and argv, which Qt then never sees.
namespace platform {

struct QtArgs {
  explicit QtArgs(char** programArgv) : argv(programArgv) {}
  int argc = 1;
  char** argv;
};

}  // namespace platform
