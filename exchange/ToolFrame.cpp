// ToolFrame: module values, record copy, helpers, mailboxes, the splitter and the command line.
#include "exchange/ToolFrame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/StoreBells.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ToolFrame {

// Every mailbox function reads this value at the time of its call, so it must name the right
// section before the first post or take.
std::string ExchangeSection = "Data Exchange";
int FilesToRead = MaxExchangeSlots;
float SleepIntervalDE = 0.3f;
std::string HelpPath1;
std::string HelpPath2;
RunningToolTable RunningTools;
HostProcess WatchedHost;
rt::Array1<ToolRegistryEntry> RegisteredTools;

namespace {

// An empty text counts as no digits, so a name that ends right after its base is not taken for a
// numbered one.
bool isDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The base names of the eleven record keys, as the writer and reader use them.
const char* const kRecordKeyBases[] = {"Filename",  "Keywords",     "KeywordData", "TiltIncl",
                                       "TiltData",  "OtherData",    "HorAngles",   "VertAngles",
                                       "Candela",   "OptionalData", "PictureFilename"};

}  // namespace

bool IsExchangeSectionName(const std::string& name) {
  static const std::string base = "Data Exchange";
  if (name == base) return true;
  // The length test comes first: it ensures that the character after the base exists and that at
  // least one more follows it.
  if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '_')
    return false;
  const std::string n = name.substr(base.size() + 1);
  // Two digits at most keep std::stoi in range, and refusing a leading zero leaves one spelling
  // per section: "_7" passes, "_07" does not, and "_26" fails the range test below.
  if (!isDigits(n) || n.size() > 2 || n[0] == '0') return false;
  const int value = std::stoi(n);
  return value >= 1 && value <= MaxExchangeSlots;
}

bool IsPlainKeyName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // The comma that separates command fields and the "|" that gfnMailboxKey puts between tool and
    // instance are both outside this set, so a key cannot break either format.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  // The section's own keys are compared without letter case because the store does so too:
  // "active" would reach the same setting as "Active".
  if (rt::EqualsNoCase(name, "Active") || rt::EqualsNoCase(name, SectionClaimKey) ||
      rt::EqualsNoCase(name, SectionHostKey) || rt::EqualsNoCase(name, SectionCaptionKey))
    return false;
  // A record key ("Filename3") would let a command overwrite an exchanged record.
  for (const char* base : kRecordKeyBases) {
    const std::string b = base;
    // Only a base followed by nothing but digits is refused: "filename3" is, while "Filename" and
    // "Filename3x" pass.
    if (name.size() > b.size() && rt::EqualsNoCase(name.substr(0, b.size()), b) &&
        isDigits(name.substr(b.size())))
      return false;
  }
  return true;
}

// ---- Record copy and helpers --------------------------------------------------------------------

void gsbCopyRecord(const PhotometricRecords& source, int sourceIndex, PhotometricRecords& target,
                   int targetIndex, int multiplierFlag) {
  // A copy of the source first: source and target may be one array, which the growth below moves.
  const PhotometricRecord src = source(sourceIndex);
  // Growth comes before the reference below is taken, since resizing may move the records and
  // leave an earlier reference dangling.
  if (target.Count() < targetIndex) target.ReDimPreserve(targetIndex);
  PhotometricRecord& dst = target(targetIndex);

  dst.Filename = src.Filename;
  const int keywordCount = src.Keywords.UBound();  // a never-sized keyword array is a fault
  dst.Keywords.ReDimPreserve(keywordCount);
  for (int i = 1; i <= keywordCount; ++i) dst.Keywords(i) = src.Keywords(i);

  dst.TiltInclude = src.TiltInclude;
  // Lamp geometry and tilt arrays are copied for an included tilt only. Otherwise target keeps its
  // earlier ones, so TiltInclude has to be checked before they are used.
  if (src.TiltInclude == -1) {
    dst.LampGeometry = src.LampGeometry;
    dst.TiltCount = src.TiltCount;
    dst.TiltAngles.ReDim(src.TiltCount);
    dst.TiltFactors.ReDim(src.TiltCount);
    for (int i = 1; i <= src.TiltCount; ++i) {
      dst.TiltAngles(i) = src.TiltAngles(i);
      dst.TiltFactors(i) = src.TiltFactors(i);
    }
  }

  dst.NumLamps = src.NumLamps;
  dst.LumensPerLamp = src.LumensPerLamp;
  dst.Multiplier = src.Multiplier;
  dst.NumVertAngles = src.NumVertAngles;
  dst.NumHorAngles = src.NumHorAngles;
  dst.PhotometricType = src.PhotometricType;
  dst.UnitsType = src.UnitsType;
  dst.Width = src.Width;
  dst.Length = src.Length;
  dst.Height = src.Height;
  dst.BallastFactor = src.BallastFactor;
  dst.InputWatts = src.InputWatts;

  // The angle counts, not the array bounds, decide how much is copied; the source arrays must hold
  // at least that many elements.
  const int h = src.NumHorAngles;
  const int v = src.NumVertAngles;
  dst.VertAngles.ReDimPreserve(v);
  dst.HorAngles.ReDimPreserve(h);
  dst.Candela.ReDim(h, v);
  for (int i = 1; i <= h; ++i) dst.HorAngles(i) = src.HorAngles(i);
  for (int j = 1; j <= v; ++j) dst.VertAngles(j) = src.VertAngles(j);
  // With the flag at -1, a candela value of 100.5 and a multiplier of 1.5 give 150.75. Multiplier
  // itself is copied unchanged, so copying the result with the flag again would scale the values a
  // second time.
  for (int i = 1; i <= h; ++i)
    for (int j = 1; j <= v; ++j)
      dst.Candela(i, j) = multiplierFlag == -1
                              ? gfnRound(src.Candela(i, j) * static_cast<double>(dst.Multiplier), 3)
                              : src.Candela(i, j);

  dst.OptionalData = src.OptionalData;
  dst.PictureFilename = src.PictureFilename;
  dst.Saved = src.Saved;
}

namespace {
// Halves go upward, not away from zero: with 0 decimals 2.5 gives 3 and -2.5 gives -2. Zero
// returns before the range check, so it raises nothing even for decimals outside 0 to 9.
double roundDecimal(double x, int decimals) {
  if (x == 0) return 0;
  if (decimals < 0 || decimals > 9) rt::raise(rt::errOverflow);
  long long f = 1;
  for (int i = 0; i < decimals; ++i) f *= 10;
  const double factor = static_cast<double>(f);
  return std::floor(x * factor + 0.5) / factor;
}
}  // namespace

// The value goes through its text form, so that a Single rounds on the digits it shows.
double gfnRound(double value, int decimals) { return roundDecimal(rt::Val(rt::CStr(value)), decimals); }
double gfnRound(float value, int decimals) { return roundDecimal(rt::Val(rt::CStr(value)), decimals); }
// Whole numbers skip the text form, as they have no fraction digits for it to settle.
double gfnRound(long long value, int decimals) { return roundDecimal(static_cast<double>(value), decimals); }
double gfnRoundThousandths(double value) { return gfnRound(value, 3); }

std::string gfnBaseFileName(const std::string& path) {
  std::string name = path;
  const auto sep = name.find_last_of("/\\");
  if (sep != std::string::npos) name = name.substr(sep + 1);
  // The cut is at the first dot after the folder is gone, so "data/lamp.v2.ies" gives "lamp" and
  // dots in folder names do no harm.
  const auto dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

std::string gfnLoadedFileName(const std::string& path) {
  std::string name = path, folder, extension;
  rt::gsbSplitPath(name, folder, extension);
  return rt::UCaseName(name + extension);
}

int gfnFileExists(const std::string& path) {
  try {
    const std::string trimmed = rt::Trim(path);
    // A path such as "folder/" or "folder/.ies" has no base name and counts as missing without a
    // look at the file system.
    if (trimmed.empty() || gfnBaseFileName(trimmed).empty()) return 0;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? -1 : 0;
  } catch (...) {
    return 0;
  }
}

// ---- Mailboxes and commands ---------------------------------------------------------------------

std::string gfnMailboxKey(const std::string& toolName, const std::string& instanceKey) {
  return instanceKey.empty() ? toolName : toolName + "|" + instanceKey;
}

void gsbPostCommand(const std::string& toolName, const std::string& instanceKey, const std::string& text) {
  const std::string mailbox = gfnMailboxKey(toolName, instanceKey);
  // The save replaces a command that is still waiting; gfnPostIfFree is the form that respects
  // one.
  platform::SaveSetting(ExchangeApplication, ExchangeSection, mailbox, text);
  gsbRingMailbox(mailbox);
}

void gsbRingMailbox(const std::string& mailbox) {
  // The bell waits for the commit, since a receiver woken earlier could still find the old
  // mailbox. The section is captured by value because ExchangeSection may have changed by the time
  // the bell rings.
  platform::SettingsStore::Instance().AfterCommit(
      [section = ExchangeSection, mailbox] { platform::RingStoreBell(ExchangeApplication, section, mailbox); });
}

std::string gfnTakeCommandWithTexts(const std::string& toolName, const std::string& instanceKey,
                                    ExchangeTexts& texts) {
  texts.clear();
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  const std::string mailbox = gfnMailboxKey(toolName, instanceKey);
  // Polling an empty mailbox stays a read; the write lock is taken when something waits.
  if (store.GetSetting(ExchangeApplication, ExchangeSection, mailbox, "").empty()) return {};
  std::string taken;
  // Taking the command frees the mailbox for the next sender, whose records could then replace
  // these. One transaction for both steps keeps the texts those that came with this command.
  store.Transaction([&] {
    taken = store.TakeSetting(ExchangeApplication, ExchangeSection, mailbox);
    // An oversized command is dropped before anything is made of it (its split would cost memory
    // by lines times fields).
    if (taken.size() > MaxCommandLength) taken.clear();
    // The mailbox is checked again because another receiver may have emptied it between the first
    // read and this transaction.
    if (taken.empty()) return;
    for (auto& [key, value] : store.GetAllSettings(ExchangeApplication, ExchangeSection))
      texts.emplace(std::move(key), std::move(value));
  });
  return taken;
}

bool gfnPostIfFree(const std::string& mailbox, const std::string& text) {
  // A refused post rings no bell, as the command that is waiting had its own.
  if (!platform::SettingsStore::Instance().PostSetting(ExchangeApplication, ExchangeSection, mailbox, text))
    return false;
  gsbRingMailbox(mailbox);
  return true;
}

std::string gfnTakeCommand(const std::string& toolName, const std::string& instanceKey) {
  std::string taken = platform::SettingsStore::Instance().TakeSetting(ExchangeApplication, ExchangeSection,
                                                                      gfnMailboxKey(toolName, instanceKey));
  if (taken.size() > MaxCommandLength) taken.clear();  // as gfnTakeCommandWithTexts
  // A host that has ended posts nothing more: without this a tool whose host is gone, or that was
  // started on a made-up host window, would wait for a command for good.
  if (taken.empty() && WatchedHost.Pid > 0 && instanceKey == WatchedHost.InstanceKey &&
      gfnHostProcessEnded(WatchedHost)) {
    // Clearing the watched host makes "Close" come out once; later polls find Pid 0 and skip the
    // process check.
    WatchedHost = {};
    taken = "Close";
  }
  return taken;
}

std::string gfnPollCommand(const std::string& toolName, const std::string& instanceKey) {
  // Any failure reads as an empty mailbox, so a caller cannot tell a busy store from one where
  // nothing waits.
  try {
    return gfnTakeCommand(toolName, instanceKey);
  } catch (...) {
    return {};
  }
}

bool gfnPollInto(const std::string& toolName, const std::string& instanceKey, std::string& command) {
  // Without an instance key the mailbox name would be the tool name alone, which is not the
  // mailbox of any one instance.
  if (instanceKey.empty()) return false;
  std::string text = gfnPollCommand(toolName, instanceKey);
  if (text.empty()) return false;
  command = std::move(text);
  return true;
}

// Works in two passes: the text is first cut into non-empty lines, then each line into fields,
// with the last line setting the number of columns. The counts are cleared at the start, and lines
// and lineCount are already filled when uneven fields raise an error.
void gsbSplitCommand(const std::string& text, rt::Array2<std::string>& fields,
                     rt::Array1<std::string>& lines, int& lineCount, int& fieldCount, int linesOnly) {
  lineCount = 0;
  fieldCount = 0;
  std::vector<std::string> found;
  std::size_t pos = 0;
  // For "A,1" CR LF "B,2" the LF is at index 4, so three characters are taken from 0 and the next
  // line starts at 5. A last line without LF is taken whole.
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    std::string line;
    if (lf == std::string::npos) {
      line = text.substr(pos);
      pos = text.size();
    } else {
      // The character just before the LF (the CR of a CR LF pair) is dropped.
      if (lf > pos) line = text.substr(pos, lf - pos - 1);
      pos = lf + 1;
    }
    if (!line.empty()) found.push_back(std::move(line));
  }
  lineCount = static_cast<int>(found.size());
  lines.ReDim(lineCount);
  for (int i = 1; i <= lineCount; ++i) lines(i) = found[static_cast<std::size_t>(i - 1)];
  // On this return fields is not resized and fieldCount stays 0, so callers have to check the
  // counts before they index fields.
  if (linesOnly == -1 || lineCount == 0) return;

  int commas = 0;
  for (char c : found.back())
    if (c == ',') ++commas;
  // A line with fewer fields is refused before the table is made, so that the table never holds
  // more cells than the text has commas and lines (a short text of many lines and one long last
  // line would otherwise cost lines times fields).
  for (const std::string& line : found)
    if (std::count(line.begin(), line.end(), ',') < commas) rt::raise(rt::errSubscriptOutOfRange);  // fewer fields
  // One comma more or less in the last line changes the table for all lines: a last line "x,y"
  // gives two columns, and "a,b,c" above it yields "a" and "b".
  fieldCount = commas + 1;
  fields.ReDim(lineCount, fieldCount);
  for (int i = 1; i <= lineCount; ++i) {
    const std::string& line = lines(i);
    std::size_t start = 0;
    for (int f = 1; f <= fieldCount; ++f) {
      const std::size_t comma = line.find(',', start);
      if (f < fieldCount) {
        if (comma == std::string::npos) rt::raise(rt::errSubscriptOutOfRange);  // fewer fields
        fields(i, f) = line.substr(start, comma - start);
        start = comma + 1;
      } else {
        // The last field ends at the next comma: what a line has after extra commas is lost.
        fields(i, f) = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      }
    }
  }
}

ToolCommand gfnReadCommand(const std::string& text, UnevenCommand uneven) {
  ToolCommand command;
  try {
    gsbSplitCommand(text, command.Fields, command.Lines, command.LineCount, command.FieldCount, 0);
  } catch (const rt::RuntimeError&) {
    if (uneven == UnevenCommand::Raise) throw;
    // A fresh command is returned because the split has already filled Lines and LineCount by the
    // time it raises.
    return ToolCommand{};
  }
  // Fields has an element (1, 1) only when there is a line; without one Word stays empty.
  if (command.LineCount >= 1) command.Word = rt::UCase(rt::Trim(command.Fields(1, 1)));
  return command;
}

bool gfnRunCommand(const std::string& text, const std::vector<CommandHandler>& handlers) {
  const std::string word = gfnReadCommand(text, UnevenCommand::NoCommand).Word;
  // The first handler with the word wins and later ones are not tried. The comparison is exact, so
  // a handler word written in lower case would never match the upper-cased one.
  for (const CommandHandler& h : handlers)
    if (word == h.Word) {
      h.Run();
      return true;
    }
  return false;
}

// ---- Tool command line --------------------------------------------------------------------------

std::string gfnToolStartFields(long long hostWindow, int embedFlag, const std::string& instanceKey,
                               int loadedCount, const std::string& section) {
  // The order must match the field numbers in gfnParseToolStartArgs. Window 1234, embedFlag -1,
  // key "7", 2 files and section "Data Exchange" give "1234,1,VeldraZV,7,2,Data Exchange".
  return std::to_string(hostWindow) + "," + (embedFlag == -1 ? "1" : "0") + "," + HostMailboxKey +
         "," + instanceKey + "," + std::to_string(loadedCount) + "," + section;
}

std::string gfnToolStartArgs(const std::string& programPath, const std::string& fields) {
  return "\"" + programPath + "\" " + fields;
}

std::string gfnCommandLineText(int argc, char** argv) {
  std::string text;
  // Argument 0, the program, is left out. Joining with a blank restores the section name, whose
  // own blank splits "Data Exchange_2" into two arguments when the fields are passed unquoted.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

bool gfnParseToolStartArgs(const std::string& commandLine, ToolStartArgs& args, std::string& message) {
  message.clear();
  const ToolCommand line = gfnReadCommand(commandLine, UnevenCommand::NoCommand);
  const rt::Array2<std::string>& fields = line.Fields;
  if (line.LineCount != 1 || line.FieldCount != 6) {
    message = "The command line does not hold the six start fields.";
    return false;
  }
  // The fields are collected in a local value, so args keeps its contents when a check below
  // fails.
  ToolStartArgs parsed;
  parsed.HostKey = fields(1, 3);
  parsed.InstanceKey = fields(1, 4);
  parsed.Section = fields(1, 6);
  // Both keys become mailbox names in the store, so they are checked before anything is posted or
  // read under them.
  if (!IsPlainKeyName(parsed.HostKey)) {
    message = "The host key of the command line is not a plain key name: " + parsed.HostKey;
    return false;
  }
  if (!IsPlainKeyName(parsed.InstanceKey)) {
    message = "The instance key of the command line is not a plain key name: " + parsed.InstanceKey;
    return false;
  }
  if (!IsExchangeSectionName(parsed.Section)) {
    message = "The command line does not name an exchange section: " + parsed.Section;
    return false;
  }
  // A number too large to read counts as no number, as one out of range does.
  const auto lenient = [](const std::string& field) {
    try {
      return rt::Val(field);
    } catch (const rt::RuntimeError&) {
      return 0.0;
    }
  };
  const double window = lenient(fields(1, 1));
  const double count = lenient(fields(1, 5));
  // The bound lies below the largest long long (about 9.22e18), so the rounding cannot overflow;
  // anything beyond it counts as no host window.
  parsed.HostWindow = std::isfinite(window) && std::fabs(window) < 9.0e18
                          ? static_cast<long long>(std::llround(window)) : 0;
  parsed.Embed = lenient(fields(1, 2)) != 0 ? 1 : 0;
  // The fraction is cut off, so 2.7 gives 2; a negative count or one above 32767 gives 0.
  parsed.LoadedCount = count >= 0 && count <= 32767 ? static_cast<int>(count) : 0;
  args = parsed;
  // The host is looked up only after every check has passed. A start without a host window leaves
  // WatchedHost as it was, and gfnTakeCommand makes up no "Close" while its Pid is 0.
  if (parsed.HostWindow != 0) {
    WatchedHost = gfnFindHostProcess(parsed.Section);
    WatchedHost.InstanceKey = parsed.InstanceKey;
    WatchedHost.Window = parsed.HostWindow;
  }
  return true;
}

// Has to run before the tool's first poll or post, because the mailboxes are looked up in
// ExchangeSection. LoadedCount is not passed on here; FilesToRead stays as it is.
void gsbTakeStartArgs(const ToolStartArgs& args, RunValues& run) {
  run.HostWindow = args.HostWindow;
  run.EmbedFlag = args.Embed != 0;
  run.HostCommandKey = args.HostKey;
  run.InstanceKey = args.InstanceKey;
  ExchangeSection = args.Section;
}

int gfnFindRunningTool(const std::string& toolName, const std::string& instanceKey) {
  // Closed instances stay in the table under "-99", so an entry's position does not shift, and a
  // search for a live key passes over them.
  for (int i = 1; i <= RunningTools.Count(); ++i)
    if (RunningTools.ToolName(i) == toolName && RunningTools.InstanceKey(i) == instanceKey) return i;
  return 0;
}

bool gfnMoveWinPlace(const std::string& command, int startWidth, int startHeight, int minusOneWidth,
                     int minusOneHeight, MoveWinPlace& place) {
  const ToolCommand read = gfnReadCommand(command, UnevenCommand::NoCommand);
  const rt::Array2<std::string>& fields = read.Fields;
  // FieldCount comes from the last line while the values are read from the first; place is left
  // untouched when this returns false.
  if (read.LineCount < 1 || read.FieldCount < 5) return false;
  auto whole = [&](int f) {
    // Under the default rounding mode halves go to the even number, so 10.5 gives 10 and 11.5
    // gives 12. The bound below keeps the conversion to int in range.
    const double v = std::nearbyint(rt::Val(fields(1, f)));
    return std::fabs(v) < 1.0e9 ? static_cast<int>(v) : 0;
  };
  place = MoveWinPlace{};
  place.X = whole(2);
  place.Y = whole(3);
  place.Width = whole(4);
  place.Height = whole(5);
  // Zero is tested before -1, and one special value replaces both sizes: 0 by -1 gives the start
  // size, and -1 by 300 gives both minus-one sizes, dropping the 300.
  if (place.Width == 0 || place.Height == 0) {
    place.Width = startWidth;
    place.Height = startHeight;
    place.NormalState = true;
  } else if (place.Width == -1 || place.Height == -1) {
    place.Width = minusOneWidth;
    place.Height = minusOneHeight;
  }
  return true;
}

}  // namespace ToolFrame
