#include "readers/SaveIES.h"

#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace SaveIES {
namespace {

// Values separated by one blank, each number and each blank a piece of its own.
void appendList(IesLineWrap::Buffer& out, const rt::Array1<float>& values, int count) {
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out.Append(" ");
    out.Append(rt::CStrLeadingZero(values(i)));
  }
}

}  // namespace

void gsbComposeIES(const PhotometricRecord& r, const char* candelaForm, IesLineWrap::Buffer& out) {
  const std::string form = candelaForm;
  gsbComposeIES(r, [&form](double value) { return rt::Format(value, form); }, out);
}

void gsbComposeIES(const PhotometricRecord& r, const std::function<std::string(double)>& candelaText,
                   IesLineWrap::Buffer& out) {
  const std::string crlf = "\r\n";
  for (int i = 1; i <= r.Keywords.Count(); ++i) out.Append(r.Keywords(i) + crlf);

  if (r.TiltInclude == 0) {
    out.Append("TILT=NONE" + crlf);
  } else {
    out.Append("TILT=INCLUDE" + crlf);
    out.Append(std::to_string(r.LampGeometry) + crlf);
    out.Append(std::to_string(r.TiltCount) + crlf);
    if (r.TiltCount > 0) {
      appendList(out, r.TiltAngles, r.TiltCount);
      out.Append(crlf);
      appendList(out, r.TiltFactors, r.TiltCount);
      out.Append(crlf);
    }
  }

  out.Append(std::to_string(r.NumLamps) + " " + rt::CStrLeadingZero(r.LumensPerLamp) + " " +
             rt::CStrLeadingZero(r.Multiplier) + " " + std::to_string(r.NumVertAngles) + " " +
             std::to_string(r.NumHorAngles) + " " + std::to_string(r.PhotometricType) + " " +
             std::to_string(r.UnitsType) + " " + rt::CStrLeadingZero(r.Width) + " " + rt::CStrLeadingZero(r.Length) +
             " " + rt::CStrLeadingZero(r.Height) + crlf);
  out.Append(rt::CStrLeadingZero(r.BallastFactor) + " 1 " + rt::CStrLeadingZero(r.InputWatts) + crlf);

  appendList(out, r.VertAngles, r.NumVertAngles);
  out.Append(crlf);
  appendList(out, r.HorAngles, r.NumHorAngles);
  out.Append(crlf);

  for (int h = 1; h <= r.NumHorAngles; ++h) {
    if (h > 1) out.Append(crlf);
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      if (v > 1) out.Append(" ");
      out.Append(candelaText(r.Candela(h, v)));
    }
  }
}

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

bool gfnWriteComposedFile(const std::string& filename, const std::string& text, const std::string& source,
                          MessageTable table) {
  const std::string file = text + "\r\n";
  try {
    rt::WriteFileAtomic(filename, file);
    return true;
  } catch (const rt::RuntimeError& e) {
    const int answer = rt::MsgBox(gfnWriteErrorMessage(e.number(), e.description(), source, table) + "\r\n" +
                                      "OK to Retry, Cancel to quit.",
                                  rt::vbOKCancel, "Error saving " + filename);
    if (answer == rt::vbCancel) return false;
  }
  // Written once more; a failure of this second write is raised to the caller, which ends the
  // save of this file without a further message, so that it is never taken for a saved file.
  rt::WriteFileAtomic(filename, file);
  return true;
}

}  // namespace SaveIES
