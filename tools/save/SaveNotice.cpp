#include "tools/save/SaveNotice.h"

#include <cmath>

#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "tools/save/WriterText.h"

namespace SaveNotice {
namespace {

constexpr std::size_t kNamesShown = 6;

// The keyword of a line ("[TESTLAB]"), or a word for a line of plain text.
std::string NameOf(const std::string& line) {
  const auto close = line.find(']');
  if (!line.empty() && line[0] == '[' && close != std::string::npos) return line.substr(0, close + 1);
  return "(a line of text)";
}

}  // namespace

std::string DroppedKeywords(const PhotometricRecord& record, const std::function<bool(int)>& carried) {
  std::vector<std::string> names;
  int dropped = 0;
  for (int i = 2; i <= record.Keywords.Count(); ++i) {
    if (carried(i)) continue;
    ++dropped;
    const std::string name = NameOf(record.Keywords(i));
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen) names.push_back(name);
  }
  if (dropped == 0) return {};
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) list += (i ? ", " : "") + names[i];
  if (names.size() > kNamesShown) list += " and " + std::to_string(names.size() - kNamesShown) + " keywords more";
  return "The format has no place for " + std::string(dropped == 1 ? "this keyword line" : "these keyword lines") +
         " (" + std::to_string(dropped) + " in all), which the file will not hold: " + list + ".";
}

std::string DroppedTilt(const PhotometricRecord& record) {
  if (record.TiltInclude == 0) return {};
  return "The format has no tilt table: TILT=INCLUDE and its " + std::to_string(record.TiltCount) +
         " tilt factors will not be in the file.";
}

std::string Candela(double value) {
  if (std::fabs(value) >= 10) return rt::Format(value, "#0");
  return SaveText::GenD(std::round(value * 100) / 100);
}

bool gfnConfirmChanges(const std::string& format, const std::string& filename, const Changes& changes) {
  if (changes.empty()) return true;
  const auto cut = filename.find_last_of("\\/");
  std::string text = "Saving " + (cut == std::string::npos ? filename : filename.substr(cut + 1)) + " as " + format +
                     " changes what the file holds:\r\n";
  for (const std::string& c : changes) text += "\r\n- " + c;
  text += "\r\n\r\nOK saves the file with these changes; Cancel saves nothing.";
  return rt::MsgBox(text, rt::vbOKCancel + rt::vbExclamation, "Save Photometric File As...") == rt::vbOK;
}

}  // namespace SaveNotice
