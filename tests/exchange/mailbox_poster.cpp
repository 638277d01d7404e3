// mailbox_poster <go file> <command> [<file name>]: a sender of the host mailbox for the race
// tests. Once its store is open it says it is ready by making the file "<go file>.<pid>.ready",
// and waits (a minute at most) until the go file exists, so that several posters post at the
// same moment; then it posts the command into the host's mailbox of "Data Exchange" the way the
// tool programs do (the older post-and-wait); with a file name, it first sends a small record of
// that name in slot 1 together with the command. Ends with 0 when the command was posted, 3 when
// no go came.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrameTools.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "tests/FolderWait.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  ToolFrame::ExchangeSection = "Data Exchange";
  platform::SettingsStore::Instance();
  const std::string go = argv[1];
  std::ofstream(go + "." + std::to_string(getpid()) + ".ready") << "ready";
  const auto goThere = [&] { return access(go.c_str(), F_OK) == 0; };
  if (!waitForFolder(std::filesystem::path(go).parent_path().string(), goThere)) {
    std::fprintf(stderr, "mailbox_poster: no go within a minute\n");
    return 3;
  }
  std::string error;
  if (argc == 4) {
    PhotometricRecord r;
    r.Filename = argv[3];
    r.Keywords.ReDim(0);
    r.NumLamps = 1;
    r.LumensPerLamp = 1000;
    r.Multiplier = 1;
    r.PhotometricType = 1;
    r.UnitsType = 2;
    r.BallastFactor = 1;
    r.NumHorAngles = 1;
    r.NumVertAngles = 2;
    r.HorAngles.ReDim(1);
    r.VertAngles.ReDim(2);
    r.VertAngles(2) = 90;
    r.Candela.ReDim(1, 2);
    r.Candela(1, 1) = 100;
    r.Candela(1, 2) = 50;
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    const int written =
        ToolFrame::gfnSendRecordsAndWait(1, 1, 1, ToolFrame::HostMailboxKey, "", argv[2], error);
    if (written < 1) std::fprintf(stderr, "mailbox_poster: %d %s\n", written, error.c_str());
    return written == 1 ? 0 : 1;
  }
  const int code = ToolFrame::gfnPostAndWait_Old(ToolFrame::HostMailboxKey, "", argv[2], error);
  if (code != 0) std::fprintf(stderr, "mailbox_poster: %d %s\n", code, error.c_str());
  return code == 0 ? 0 : 1;
}
