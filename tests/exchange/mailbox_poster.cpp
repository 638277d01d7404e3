// mailbox_poster <go file> <command>: a sender of the host mailbox for the race tests. Waits until
// the go file exists (so that several posters post at the same moment), then posts the command
// into the host's mailbox of "Data Exchange" the way the tool programs do (the older
// post-and-wait), and ends with its result (0 when posted).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "exchange/ToolFrameTools.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ToolFrame::ExchangeSection = "Data Exchange";
  for (int i = 0; i < 20000 && access(argv[1], F_OK) != 0; ++i) usleep(500);
  std::string error;
  const int code = ToolFrame::gfnPostAndWait_Old(ToolFrame::HostMailboxKey, "", argv[2], error);
  if (code != 0) std::fprintf(stderr, "mailbox_poster: %d %s\n", code, error.c_str());
  return code == 0 ? 0 : 1;
}
