// ToolFrame: photometric records as texts in the exchange section (eleven keys per slot).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ToolFrame {

// Turns photometric records into comma-separated texts in a settings section shared between
// processes, parses them back, and settles which process may write there. Writing builds the texts
// in memory, then empties the slots and saves them in one transaction; reading fetches the section
// once and parses it slot by slot. A host's claim on the section is its process id and a time.
// gfnWriteRecords does not look at that claim, so callers that must respect it test
// gfnClaimedByOther first, inside the same transaction. Numbered sections are tied to a host by
// process id plus start time, because an id alone can be reused.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values, and a plain char above 127 may be negative, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

namespace {

// Has to hold each base name that gsbRecordKeyTexts can put. KeywordData and TiltData are written
// for some records and left out for others, so a name missing here would let the previous record's
// text survive in the slot.
const char* const kClearOrder[] = {"Filename",  "Keywords",     "KeywordData", "TiltIncl",
                                   "TiltData",  "OtherData",    "HorAngles",   "VertAngles",
                                   "Candela",   "OptionalData", "PictureFilename"};

std::string slotKey(const char* base, int slot) { return std::string(base) + std::to_string(slot); }

template <class T>
void appendList(std::string& text, const T& value) {
  // The comma depends on the text so far, so a plain list must start from an empty string, while
  // TiltData starts from its two leading numbers and gets a comma before each further value.
  if (!text.empty()) text += ',';
  text += rt::CStr(value);
}

std::string text(const ExchangeTexts& texts, const char* base, int slot) {
  const auto it = texts.find(slotKey(base, slot));
  // A missing key and an empty one look the same to the parser.
  return it == texts.end() ? std::string() : it->second;
}

// Parse problem (code 1) with its message.
struct ParseProblem {
  // Not derived from std::exception, so a handler for that type does not catch it. Throw it only
  // beneath gfnRecordFromTexts, which turns it into code 1.
  std::string message;
};

// Comma fields of an exchange value: commas plus one, none for the empty text.
std::vector<std::string> commaFields(const std::string& value) {
  std::vector<std::string> out;
  if (value.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    if (comma == std::string::npos) {
      // After a trailing comma start equals the length, where substr is still allowed and gives an
      // empty last field: "0," becomes "0" and "".
      out.push_back(value.substr(start));
      return out;
    }
    out.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
}

// A value's fields must match its counts exactly: a short text is never read past its end and a
// long one is not taken for a record that says otherwise.
void requireFieldCount(const std::vector<std::string>& fields, long long expected) {
  if (static_cast<long long>(fields.size()) != expected) rt::raise(rt::errSubscriptOutOfRange);
}

int readInt16(const std::string& field) { return rt::CInt(rt::Val(field)); }
float readSingle(const std::string& field) { return rt::CSng(rt::Val(field)); }
double readDouble(const std::string& field) { return rt::Val(field); }

// Count of an angle list: "<m>,<a1>,...,<am>", and "0," for none.
int readAngles(const std::string& text, rt::Array1<float>& angles, const char* problem) {
  const std::vector<std::string> f = commaFields(text);
  // An empty text is a parse problem with the caller's message, whereas a count that disagrees
  // with the fields raises a runtime error and so ends in a different return code.
  if (f.empty()) throw ParseProblem{problem};
  const int m = readInt16(f[0]);
  if (m < 0) rt::raise(rt::errSubscriptOutOfRange);
  if (m == 0) {
    // Accepts "0" as well as the "0," that gsbRecordKeyTexts writes; anything after that comma is
    // refused.
    if (!(f.size() == 1 || (f.size() == 2 && f[1].empty()))) rt::raise(rt::errSubscriptOutOfRange);
  } else {
    // "3,0,45,90" has m = 3 and four fields, and the angles are then f[1] to f[3]. Checking before
    // ReDim keeps a wrong count from sizing the array.
    requireFieldCount(f, 1LL + m);
  }
  angles.ReDim(m);
  for (int i = 1; i <= m; ++i) angles(i) = readSingle(f[static_cast<std::size_t>(i)]);
  return m;
}

}  // namespace

// Slot 3 gives "Filename3", "Keywords3" and so on, in the order of kClearOrder.
std::vector<std::string> gfnSlotKeyNames(int slot) {
  std::vector<std::string> names;
  for (const char* base : kClearOrder) names.push_back(slotKey(base, slot));
  return names;
}

// Appends to out without emptying it, so one list can gather several slots. A fault midway leaves
// the keys put so far in the list. Keys that do not apply are left out, which relies on the slot
// having been cleared before the list is saved.
void gsbRecordKeyTexts(const PhotometricRecord& r, int n, KeyTextList& out) {
  auto put = [&](const char* base, std::string value) { out.emplace_back(slotKey(base, n), std::move(value)); };
  put("Filename", r.Filename);

  const int keywordCount = r.Keywords.UBound();  // a never-sized keyword array is a fault
  put("Keywords", rt::Str(keywordCount));
  if (keywordCount > 0) {
    std::string data;
    // Each keyword line ends in a line break, the last one too.
    for (int i = 1; i <= keywordCount; ++i) data += r.Keywords(i) + "\r\n";
    put("KeywordData", data);
  }

  // Only -1 counts as tilt included here; another nonzero value is written as 0 and its tilt data
  // is dropped.
  put("TiltIncl", r.TiltInclude == -1 ? rt::Str(1) : rt::Str(0));
  if (r.TiltInclude == -1) {
    // Geometry, count, all angles, then all factors. Geometry 1 with angles 0 and 90 and factors 1
    // and 0.5 gives "1,2,0,90,1,0.5".
    std::string tilt = rt::CStr(r.LampGeometry) + "," + rt::CStr(r.TiltCount);
    for (int i = 1; i <= r.TiltCount; ++i) appendList(tilt, r.TiltAngles(i));
    for (int i = 1; i <= r.TiltCount; ++i) appendList(tilt, r.TiltFactors(i));
    put("TiltData", tilt);
  }

  // The ten values carry no names: gfnRecordFromTexts picks them by position, f[0] to f[9], so a
  // change of order has to be made on both sides.
  std::string other;
  appendList(other, r.NumLamps);
  appendList(other, r.LumensPerLamp);
  appendList(other, r.Multiplier);
  appendList(other, r.PhotometricType);
  appendList(other, r.UnitsType);
  appendList(other, r.Width);
  appendList(other, r.Length);
  appendList(other, r.Height);
  appendList(other, r.BallastFactor);
  appendList(other, r.InputWatts);
  put("OtherData", other);

  // A count of 0 gives the count and a lone comma.
  std::string hor = rt::CStr(r.NumHorAngles) + ",";
  // The count has already brought its comma, so the first angle adds none: 0, 45 and 90 give
  // "3,0,45,90".
  for (int i = 1; i <= r.NumHorAngles; ++i) hor += (i > 1 ? "," : "") + rt::CStr(r.HorAngles(i));
  put("HorAngles", hor);
  std::string vert = rt::CStr(r.NumVertAngles) + ",";
  for (int i = 1; i <= r.NumVertAngles; ++i) vert += (i > 1 ? "," : "") + rt::CStr(r.VertAngles(i));
  put("VertAngles", vert);

  // Carries no counts of its own; its size follows from the two angle lists. The vertical angle
  // runs fastest, so 2 horizontal by 3 vertical angles give (1,1), (1,2), (1,3), (2,1), (2,2),
  // (2,3).
  std::string candela;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) appendList(candela, r.Candela(h, v));
  put("Candela", candela);

  put("OptionalData", r.OptionalData);
  put("PictureFilename", r.PictureFilename);
}

// Returns 0 for a record read, -1 for an unused slot, 1 for a parse problem and otherwise the
// runtime error's number. After a failure r keeps the fields parsed up to that point.
int gfnRecordFromTexts(const ExchangeTexts& texts, int n, PhotometricRecord& r, std::string& message) {
  message.clear();
  r = PhotometricRecord{};
  // Declared outside the try so that the handler can name the field at which reading stopped.
  const char* step = "(Filename)";
  try {
    r.Filename = text(texts, "Filename", n);
    // An empty Filename alone marks the slot as unused; its other keys are not looked at.
    if (r.Filename.empty()) return -1;

    // The converted count is dropped. The conversion is there for the error it can raise, and the
    // split of KeywordData below is not given the count.
    step = "(#Keywords)";
    // A whole number of 32 bits: a header of tens of thousands of lines, which the readers read,
    // travels as any other.
    (void)rt::CLng(rt::Val(text(texts, "Keywords", n)));

    step = "(Keywords)";
    {
      rt::Array2<std::string> unusedFields;
      int lineCount = 0;
      int fieldCount = 0;
      gsbSplitCommand(text(texts, "KeywordData", n), unusedFields, r.Keywords, lineCount, fieldCount, -1);
    }

    step = "(TiltInclude)";
    r.TiltInclude = rt::Val(text(texts, "TiltIncl", n)) != 0 ? -1 : 0;
    if (r.TiltInclude == -1) {
      step = "(TiltData)";
      const std::vector<std::string> f = commaFields(text(texts, "TiltData", n));
      if (f.empty()) throw ParseProblem{"Problem parsing tilt data"};
      if (f.size() < 2) rt::raise(rt::errSubscriptOutOfRange);
      r.LampGeometry = readInt16(f[0]);
      const int c = readInt16(f[1]);
      if (c < 0) rt::raise(rt::errSubscriptOutOfRange);
      // Two leading fields plus an angle and a factor for each entry: a count of 2 needs six
      // fields.
      requireFieldCount(f, 2LL * c + 2);
      r.TiltCount = c;
      r.TiltAngles.ReDim(c);
      r.TiltFactors.ReDim(c);
      for (int i = 1; i <= c; ++i) {
        // With c = 2 the angles are f[2] and f[3] and the factors f[4] and f[5].
        r.TiltAngles(i) = readSingle(f[static_cast<std::size_t>(i + 1)]);
        r.TiltFactors(i) = readSingle(f[static_cast<std::size_t>(c + i + 1)]);
      }
    }

    step = "(OtherData)";
    {
      const std::vector<std::string> f = commaFields(text(texts, "OtherData", n));
      // Fewer than ten fields is a parse problem; fields beyond the tenth are ignored, unlike in
      // the lists that carry a count.
      if (f.size() < 10) throw ParseProblem{"Problem parsing other data"};
      r.NumLamps = readInt16(f[0]);
      r.LumensPerLamp = readSingle(f[1]);
      r.Multiplier = readSingle(f[2]);
      r.PhotometricType = readInt16(f[3]);
      r.UnitsType = readInt16(f[4]);
      r.Width = readSingle(f[5]);
      r.Length = readSingle(f[6]);
      r.Height = readSingle(f[7]);
      r.BallastFactor = readSingle(f[8]);
      r.InputWatts = readSingle(f[9]);
    }

    // Both angle lists must be read before Candela, whose expected field count is the product of
    // their counts.
    step = "(VertAngles)";
    r.NumVertAngles = readAngles(text(texts, "VertAngles", n), r.VertAngles, "Problem parsing vertical angles");
    step = "(HorAngles)";
    r.NumHorAngles = readAngles(text(texts, "HorAngles", n), r.HorAngles, "Problem parsing horizontal angles");

    step = "(Candela)";
    {
      const std::vector<std::string> f = commaFields(text(texts, "Candela", n));
      requireFieldCount(f, static_cast<long long>(r.NumHorAngles) * r.NumVertAngles);  // before allocating
      r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
      // k walks the fields in the order they were written, vertical angle fastest: with 2 by 3
      // values, Candela(2, 1) comes from f[3].
      std::size_t k = 0;
      for (int i = 1; i <= r.NumHorAngles; ++i)
        for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = readDouble(f[k++]);
    }

    step = "(OptionalData)";
    r.OptionalData = text(texts, "OptionalData", n);
    step = "(PictureFile)";
    r.PictureFilename = text(texts, "PictureFilename", n);
  } catch (const ParseProblem& p) {
    message = p.message;
    return 1;
  } catch (const rt::RuntimeError& e) {
    message = e.description() + " " + step;
    // The codes 0, -1 and 1 have meanings of their own.
    return e.number() >= -1 && e.number() <= 1 ? static_cast<int>(rt::errInvalidProcedureCall) : e.number();
  }
  return 0;
}

namespace {

// Saves empty texts rather than removing keys, and an empty Filename is what marks a slot unused.
// Opens no transaction itself; both callers run it inside one.
void clearSlots(platform::SettingsStore& store) {
  for (int slot = 1; slot <= MaxExchangeSlots; ++slot)
    for (const std::string& key : gfnSlotKeyNames(slot))
      store.SaveSetting(ExchangeApplication, ExchangeSection, key, "");
}

}  // namespace

void gsbClearRecords() {
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  store.Transaction([&] { clearSlots(store); });
}

// Returns the number of records written, or 0 on failure. Slots outside firstSlot to lastSlot are
// emptied too, and with no scratch records at all the section is still cleared.
int gfnWriteRecords(int firstSlot, int lastSlot, int firstRecord) {
  // The texts first; a fault ends the list there, and what was made before it is still written.
  KeyTextList texts;
  int written = 0;
  bool limitReached = false;
  const PhotometricRecords& records = VeldraMain::ScratchRecords;
  const int last = records.Count();
  try {
    int i = firstRecord;
    for (int n = firstSlot; last > 0 && n <= lastSlot; ++n, ++i) {
      // Slots without a matching record are marked unused. With two records, slots 1 to 3 and
      // firstRecord 2, slot 1 gets record 2 and slots 2 and 3 stay empty. Testing this before the
      // limit keeps surplus slots without records from causing the message.
      if (i > last || i < 1) {
        texts.emplace_back(slotKey("Filename", n), "");
        continue;
      }
      if (n > MaxExchangeSlots) {
        limitReached = true;
        break;
      }
      gsbRecordKeyTexts(records(i), n, texts);
      ++written;
    }
  } catch (const rt::RuntimeError&) {
    // Callers see 0 although earlier texts are still saved; writeWhenFree then posts no command
    // for them.
    written = 0;
  }
  try {
    // Emptying and writing are one transaction: no reader ever sees half a section.
    platform::SettingsStore& store = platform::SettingsStore::Instance();
    store.Transaction([&] {
      clearSlots(store);
      for (const auto& [key, value] : texts) store.SaveSetting(ExchangeApplication, ExchangeSection, key, value);
    });
  } catch (...) {
    return 0;
  }
  // The message comes after the commit, so that no other program waits on the store meanwhile.
  if (limitReached)
    rt::MsgBox("You have reached the maximum number of files allowed to load at one time (" +
                   rt::Str(MaxExchangeSlots) + ").",
               rt::vbSystemModal + rt::vbCritical + rt::vbInformation, "Load Data");
  return written;
}

namespace {

double secondsSince1970() {
  using namespace std::chrono;
  // Wall clock time, since the stamp is compared by other processes.
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The process id of a claim text, 0 when it names none.
long long claimOwner(const std::string& claim) {
  const std::size_t comma = claim.find(',');
  const std::string pid = claim.substr(0, comma);
  // At most ten digits, so stoll cannot overflow. Ten digits can still exceed an int, which is why
  // callers test against 0x7fffffff before narrowing.
  if (pid.empty() || pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoll(pid);
}

// True for a command that comes with records in the section ("SendNewData", "SendSavedData" ...).
bool carriesRecords(const std::string& command) {
  const std::size_t first = command.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string word = command.substr(first, 4);
  // The size test comes first because a shorter word would compare equal as far as it goes.
  // "sendnewdata" passes, "Sen" does not.
  return word.size() == 4 && std::equal(word.begin(), word.end(), "SEND", [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

// A process's own claim does not count, so a host can write again under it and renew its time.
bool gfnClaimedByOther(const std::string& claim) {
  const long long pid = claimOwner(claim);
  if (pid <= 0 || pid > 0x7fffffff || pid == static_cast<long long>(getpid())) return false;
  if (!platform::Processes::IsAlive(static_cast<int>(pid))) return false;
  // A host that ended without releasing its claim may have left its id to another process: the
  // claim lapses after its time, also when the clock was set back.
  const std::size_t comma = claim.find(',');
  // A claim without a time is treated as stamped in 1970.
  const double stamp = comma == std::string::npos ? 0.0 : rt::Val(claim.substr(comma + 1));
  const double age = secondsSince1970() - stamp;
  return age < SectionClaimSeconds && age > -SectionClaimSeconds;
}

namespace {
// A host's SectionHostKey text: "<process id>,<start time>".
std::string hostText(int pid) { return std::to_string(pid) + "," + std::to_string(platform::Processes::StartTime(pid)); }
}  // namespace

void gsbNameSectionHost(const std::string& section) {
  platform::SaveSetting(ExchangeApplication, section, SectionHostKey, hostText(static_cast<int>(getpid())));
}

int gfnSectionHostPid(const std::string& section) {
  const std::string named = platform::GetSetting(ExchangeApplication, section, SectionHostKey, "");
  const long long pid = claimOwner(named);
  if (pid <= 0 || pid > 0x7fffffff || !platform::Processes::IsAlive(static_cast<int>(pid))) return 0;
  // Comparing the whole text rejects a reused id: if "4120,500" is stored and process 4120 now has
  // start time 900, the result is 0.
  return named == hostText(static_cast<int>(pid)) ? static_cast<int>(pid) : 0;
}

void gsbNameSectionCaption(const std::string& section, const std::string& caption) {
  platform::SaveSetting(ExchangeApplication, section, SectionCaptionKey, caption);
}

std::string gfnHostCaption(const std::string& section) {
  const std::string own =
      section.empty() ? std::string() : platform::GetSetting(ExchangeApplication, section, SectionCaptionKey, "");
  if (!own.empty()) return own;
  return platform::GetSetting(ExchangeApplication, "VeldraDesk", "AppCaption", "VeldraDesk");
}

// Returns the name of the first free section, or an empty text when all 25 are held by running
// hosts. Looking and taking share one transaction, so that two programs starting together do not
// pick the same one. A second call from the same process takes a further section.
std::string gfnClaimNumberedSection() {
  const std::string me = hostText(static_cast<int>(getpid()));
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  std::string claimed;
  store.Transaction([&] {
    for (int n = 1; n <= 25 && claimed.empty(); ++n) {
      const std::string section = "Data Exchange_" + std::to_string(n);
      if (rt::UCase(store.GetSetting(ExchangeApplication, section, "Active", "False")) == "TRUE") {
        // A section still marked active by a host that has ended is taken over.
        if (gfnSectionHostPid(section) != 0) continue;  // its host runs
      }
      store.SaveSetting(ExchangeApplication, section, "Active", "True");
      // Must go with the Active mark: without a host name the section would look abandoned and the
      // next caller would take it.
      store.SaveSetting(ExchangeApplication, section, SectionHostKey, me);
      claimed = section;
    }
  });
  return claimed;
}

// Tries the host named in the section, then another live process holding the claim, and last the
// parent process. The start time is kept with the id so that gfnHostProcessEnded can tell a later
// process with the same id apart.
HostProcess gfnFindHostProcess(const std::string& section) {
  namespace P = platform::Processes;
  auto running = [](long long pid) {
    HostProcess host;
    if (pid > 0 && pid <= 0x7fffffff) {
      host.Pid = static_cast<int>(pid);
      host.StartTime = P::StartTime(host.Pid);
    }
    return host;
  };
  try {
    platform::SettingsStore& store = platform::SettingsStore::Instance();
    if (const int named = gfnSectionHostPid(section)) return running(named);
    const std::string claim = store.GetSetting(ExchangeApplication, section, SectionClaimKey, "");
    if (gfnClaimedByOther(claim)) return running(claimOwner(claim));
  } catch (const std::exception&) {
    // A store that cannot be read names no host here: the parent stands for it.
  }
  return running(getppid());
}

bool gfnHostProcessEnded(const HostProcess& host) {
  // A start time of 0 counts as ended without asking further.
  return host.StartTime == 0 || !platform::Processes::IsAlive(host.Pid) ||
         platform::Processes::StartTime(host.Pid) != host.StartTime;
}

// Returns -1 when the section is in use and nothing was tried, 0 when writing failed or there was
// nothing to write, and otherwise the number of records.
int gfnHostWriteRecords(int firstSlot, int lastSlot, int firstRecord, bool claim) {
  int written = -1;
  try {
    platform::SettingsStore& store = platform::SettingsStore::Instance();
    store.Transaction([&] {
      const std::string held = store.GetSetting(ExchangeApplication, ExchangeSection, SectionClaimKey, "");
      if (gfnClaimedByOther(held)) return;
      // A waiting command of this kind still needs its records, and gfnWriteRecords would empty
      // them.
      if (carriesRecords(store.GetSetting(ExchangeApplication, ExchangeSection, HostMailboxKey, ""))) return;
      // The claim is saved before the records and stays even if none are then written.
      if (claim) {
        store.SaveSetting(ExchangeApplication, ExchangeSection, SectionClaimKey,
                          std::to_string(getpid()) + "," +
                              std::to_string(static_cast<long long>(secondsSince1970())));
      }
      written = gfnWriteRecords(firstSlot, lastSlot, firstRecord);
    });
  } catch (...) {
    return 0;
  }
  return written;
}

void gsbReleaseSectionClaim() noexcept {
  try {
    platform::SettingsStore& store = platform::SettingsStore::Instance();
    store.Transaction([&] {
      const std::string held = store.GetSetting(ExchangeApplication, ExchangeSection, SectionClaimKey, "");
      // Compares and clears in one transaction, so a claim that another host has taken meanwhile
      // is left alone.
      if (claimOwner(held) == static_cast<long long>(getpid()))
        store.SaveSetting(ExchangeApplication, ExchangeSection, SectionClaimKey, "");
    });
  } catch (...) {
    // A claim that stays behind lapses when this process ends, or after its time.
  }
}

int gfnReadRecords(const std::string&, const std::string&, std::string& message) {
  return gfnReadRecords(message);
}

int gfnReadRecords(std::string& message) { return gfnReadRecordsInto(VeldraMain::ScratchRecords, message); }

int gfnReadRecordsInto(PhotometricRecords& records, std::string& message) {
  message.clear();
  // One read of the whole section, so that the records come from one write.
  ExchangeTexts texts;
  try {
    for (auto& [key, value] : platform::GetAllSettings(ExchangeApplication, ExchangeSection))
      texts.emplace(std::move(key), std::move(value));
  } catch (const std::exception& e) {
    // Emptied so that the caller does not take records of an earlier read for new ones.
    records.ReDim(0);
    message = std::string(e.what()) + " (Filename)";
    return rt::errPathFileAccess;
  }
  return gfnReadRecordsFromTexts(texts, records, message);
}

// gfnRecordFromTexts handles just parse problems and runtime errors; other standard exceptions,
// such as failed allocations, pass through the readers and become a number and a message here.
int gfnReadRecordsCaught(PhotometricRecords& records, std::string& message) {
  try {
    return gfnReadRecordsInto(records, message);
  } catch (const std::exception& e) {
    message = rt::errorTextOf(e);
    return rt::errorNumberOf(e);
  }
}

int gfnReadRecordsFromTexts(const ExchangeTexts& texts, std::string& message) {
  return gfnReadRecordsFromTexts(texts, VeldraMain::ScratchRecords, message);
}

int gfnReadRecordsFromTexts(const ExchangeTexts& texts, PhotometricRecords& records, std::string& message) {
  message.clear();
  // Lowers the shared setting itself, so the smaller value also holds after this call.
  if (FilesToRead > MaxExchangeSlots) FilesToRead = MaxExchangeSlots;
  records.ReDim(0);
  for (int n = 1; n <= FilesToRead; ++n) {
    PhotometricRecord r;
    const int code = gfnRecordFromTexts(texts, n, r, message);
    // Unused slots leave no gap: records in slots 1 and 3 become records 1 and 2.
    if (code == -1) continue;
    // The record being read stays, also when its read fails.
    const int index = records.Count() + 1;
    records.ReDimPreserve(index);
    records(index) = std::move(r);
    // The first faulty slot ends the read. Its partial record is the last in the list, message
    // tells the fault, and later slots are not read.
    if (code != 0) return code;
  }
  message.clear();
  // -1 here means that no slot up to FilesToRead held a record.
  return records.Count() > 0 ? 0 : -1;
}

}  // namespace ToolFrame
