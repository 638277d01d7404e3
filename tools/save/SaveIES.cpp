// SaveIES: the IES LM-63 writer, the keyword-line helpers, and the write-with-retry and error
// messages that the saving tool's three writers share.
#include "tools/save/SaveIES.h"

#include <new>
#include <optional>

#include "readers/IesLineWrap.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace SaveIES {
namespace {

constexpr const char* kRetryQuestion = "OK to Retry, Cancel to quit.";
constexpr const char* kErrorSource = "Stashor";

// The file being composed; one per file.
std::optional<IesLineWrap::Buffer> gsIESBuffer;

IesLineWrap::Buffer& buffer() {
  if (!gsIESBuffer) gsIESBuffer.emplace(IesLineWrap::kLimit2002);
  return *gsIESBuffer;
}

// Values separated by one blank, each piece wrapped on its own.
void appendList(const rt::Array1<float>& values, int count) {
  for (int i = 1; i <= count; ++i) {
    if (i > 1) gsbAppendWrapped(" ");
    gsbAppendWrapped(values(i));
  }
}

}  // namespace

void gsbAppendWrapped(std::string_view value) { buffer().Append(value); }
void gsbAppendWrapped(float value) { buffer().Append(rt::CStrLeadingZero(value)); }

int gfnFindKeywordFrom(const std::string& text, int firstLine) {
  const PhotometricRecord& r = Stashor::CurrentRecord();
  for (int i = firstLine < 1 ? 1 : firstLine; i <= r.Keywords.Count(); ++i)
    if (r.Keywords(i).find(text) != std::string::npos) return i;
  return 0;
}

int gfnFindKeyword(const std::string& text) { return gfnFindKeywordFrom(text, 1); }

void gsbAddKeywordLine(const std::string& text) {
  PhotometricRecord& r = Stashor::CurrentRecord();
  if (r.Keywords.Count() == 0) r.Keywords.ReDim(1);
  if (r.Keywords(1).empty()) {
    r.Keywords(1) = text;
    return;
  }
  const int n = r.Keywords.Count() + 1;
  r.Keywords.ReDimPreserve(n);
  r.Keywords(n) = text;
}

std::string gfnComposeIES(const PhotometricRecord& r, int lineLimit) {
  gsIESBuffer.emplace(lineLimit);
  const std::string crlf = "\r\n";
  for (int i = 1; i <= r.Keywords.Count(); ++i) gsbAppendWrapped(r.Keywords(i) + crlf);

  if (r.TiltInclude == 0) {
    gsbAppendWrapped("TILT=NONE" + crlf);
  } else {
    gsbAppendWrapped("TILT=INCLUDE" + crlf);
    gsbAppendWrapped(std::to_string(r.LampGeometry) + crlf);
    gsbAppendWrapped(std::to_string(r.TiltCount) + crlf);
    if (r.TiltCount > 0) {
      appendList(r.TiltAngles, r.TiltCount);
      gsbAppendWrapped(crlf);
      appendList(r.TiltFactors, r.TiltCount);
      gsbAppendWrapped(crlf);
    }
  }

  gsbAppendWrapped(std::to_string(r.NumLamps) + " " + rt::CStrLeadingZero(r.LumensPerLamp) + " " +
                   rt::CStrLeadingZero(r.Multiplier) + " " + std::to_string(r.NumVertAngles) + " " +
                   std::to_string(r.NumHorAngles) + " " + std::to_string(r.PhotometricType) + " " +
                   std::to_string(r.UnitsType) + " " + rt::CStrLeadingZero(r.Width) + " " +
                   rt::CStrLeadingZero(r.Length) + " " + rt::CStrLeadingZero(r.Height) + crlf);
  gsbAppendWrapped(rt::CStrLeadingZero(r.BallastFactor) + " 1 " + rt::CStrLeadingZero(r.InputWatts) + crlf);

  appendList(r.VertAngles, r.NumVertAngles);
  gsbAppendWrapped(crlf);
  appendList(r.HorAngles, r.NumHorAngles);
  gsbAppendWrapped(crlf);

  for (int h = 1; h <= r.NumHorAngles; ++h) {
    if (h > 1) gsbAppendWrapped(crlf);
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      if (v > 1) gsbAppendWrapped(" ");
      gsbAppendWrapped(rt::Format(r.Candela(h, v), "#0.00##"));
    }
  }
  std::string text = buffer().Text();
  gsIESBuffer.reset();
  return text;
}

bool gfnWriteIESFile() {
  std::string filename;
  std::string text;
  try {
    PhotometricRecord& r = Stashor::CurrentRecord();
    filename = r.Filename;
    const int limit = IesLineWrap::ApplyFormatLine(r.Keywords);
    text = gfnComposeIES(r, limit);
  } catch (const rt::RuntimeError& e) {
    gsIESBuffer.reset();
    return gfnComposeFailed(e.number(), e.description(), filename);
  } catch (const std::bad_alloc&) {
    gsIESBuffer.reset();
    return gfnComposeFailed(rt::errOutOfMemory, rt::errorDescription(rt::errOutOfMemory), filename);
  }
  return gfnWriteComposedFile(filename, text);
}

// ---- Shared by the writers ----------------------------------------------------------------------

std::string gfnWriteErrorMessage(int number, const std::string& description, const std::string& source,
                                 MessageTable table) {
  switch (number) {
    case 6: return "Calculation Overflow";
    case 11: return "Division by Zero";
    case 52: return "Bad file name or number";
    case 53:
      return table == MessageTable::IES ? "File not found. Funny, I've got it!" : "File not found. funny, I've got it!";
    case 55: return "File is already open. Please close it in another application.";
    case 57: return "The device selected has encountered an error while saving this file. Try again, or choose another disk.";
    case 58: return "File already exists. Are you sure you want to save?";
    case 61: return "Disk is full. Free up space on this disk or choose another.";
    case 67: return "Too many files in this directory (Old FAT filesystem?).";
    case 68: return "Device unavailable. Insert the disk and try again.";
    case 70: return "Permission denied. Please be sure you have ownership of and that the file is not Read-Only.";
    case 71: return "Disk not ready. Please try again.";
    case 75: return "File is Read-Only. Cannot save.";
    case 76: return "Path not found. Please be sure to select a valid mounted device";
    case 440: return "An intermediate component of the filesystem has failed.";
    case 31001: return "Out of memory (RAM). Please close some other applications and try again.";
    case 31036: return "Invalid file handle or insufficient disk space to save file.";
    default: return "Windows Error " + std::to_string(number) + " " + description + " " + source;
  }
}

bool gfnWriteComposedFile(const std::string& filename, const std::string& text, MessageTable table) {
  const std::string file = text + "\r\n";
  // Asked again after every failed attempt, so that a retry that fails too is never taken for
  // a saved file.
  for (;;) {
    try {
      rt::WriteFileAtomic(filename, file);
      return true;
    } catch (const rt::RuntimeError& e) {
      const int answer = rt::MsgBox(gfnWriteErrorMessage(e.number(), e.description(), kErrorSource, table) +
                                        "\r\n" + kRetryQuestion,
                                    rt::vbOKCancel, "Error saving " + filename);
      if (answer == rt::vbCancel) return false;
    }
  }
}

bool gfnComposeFailed(int number, const std::string& description, const std::string& filename) {
  // Nothing composed for this record is written; a retry would compose the same text again.
  rt::MsgBox(gfnWriteErrorMessage(number, description, kErrorSource) + "\r\n" + "Nothing was saved.",
             rt::vbOKOnly, "Error saving " + filename);
  return false;
}

}  // namespace SaveIES
