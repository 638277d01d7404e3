// Compare: the report templates, the five built in and the user's template file.
//
// The file holds one template a line (CR LF): the name, then "bees" and a code in decimal for each
// row. Text is the files' bytes (Windows-1252); the window converts names at its boundary.
#include <string_view>

#include "exchange/ToolFrame.h"
#include "platform/KnownFolders.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/compare/Compare.h"

namespace Compare {

std::vector<ReportTemplate> ReportTemplates;
std::string FactoryTemplateFile;
std::string UserTemplateFile;

namespace {

constexpr std::string_view Bees = "bees";
// A template file holds a few names and codes; a larger file is refused like any unreadable one.
constexpr std::size_t kMaxTemplateFileBytes = 1 << 20;

// The LCS run: each zone's lumens and percent-of-lamp codes, then the LCS total.
std::vector<int> lcsRun() {
  std::vector<int> codes;
  for (int k = 0; k < 10; ++k) {
    codes.push_back(2100 + 3 * k);
    codes.push_back(2101 + 3 * k);
  }
  codes.push_back(2130);
  return codes;
}

std::vector<int> range(int from, int to) {
  std::vector<int> codes;
  for (int c = from; c <= to; ++c) codes.push_back(c);
  return codes;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> splitAt(const std::string& text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace

void gsbSetTemplatePaths() {
  FactoryTemplateFile = platform::KnownFolders::ProgramResource(FactoryTemplateName);
  std::string folder;
  try {
    folder = platform::KnownFolders::LocalAppDataFolder(true) + "/Veldra";
    platform::KnownFolders::MakeFolders(folder, 0700);
  } catch (const std::exception&) {
    folder = platform::KnownFolders::ProgramFolder();
  }
  UserTemplateFile = folder + "/" + UserTemplateName;
}

void gsbFactoryReportTemplates() {
  ReportTemplates = {
      {"Dark Sky", join({502, 507, 503, 410, 2001, 2066, 2067, 2068, 407, 408, 2070, 2069, 1043, 1010, 1002, 1001,
                         2000, 2071, 2073, 2072, 1024, 1029, 1034},
                        lcsRun())},
      {"LCS Report", lcsRun()},
      {"Razida Vuziva", join(join(range(1000, 1053), {410, 400}), range(1054, 1064))},
      {"Road Report", join({2000, 2001, 2062, 2063, 2064, 2065, 2066, 2067, 2068, 2050, 2051, 2069, 2070, 2071, 2072,
                            2073, 410, 400},
                           lcsRun())},
      {"Flood Report", join(range(3000, 3015), {410, 400})},
  };
}

void gsbParseReportTemplates(const std::string& text) {
  if (text.size() <= 10) return;
  const std::vector<std::string> lines = splitAt(text, "\r\n");
  // The list ends with the last line read; an empty line before it leaves its slot as it was.
  std::size_t last = ReportTemplates.size();
  try {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].empty()) continue;
      last = k + 1;
      if (ReportTemplates.size() < last) ReportTemplates.resize(last);
      ReportTemplate& t = ReportTemplates[k];
      std::vector<std::string> fields = splitAt(lines[k], Bees);
      t.Name = fields[0];
      // A line without "bees" is no template: the reading ends there.
      if (fields.size() < 2) break;
      // The empty field after a last "bees" is a template without codes (or a trailing marker),
      // so that every line the writer writes reads back and no later template is lost.
      if (fields.back().empty()) fields.pop_back();
      t.Items.assign(fields.size() - 1, 0);
      for (std::size_t j = 1; j < fields.size(); ++j) t.Items[j - 1] = rt::CLng(fields[j]);
    }
  } catch (const rt::RuntimeError&) {
    // A field that is no whole number ends the reading; the lines before it stay as read.
  }
  ReportTemplates.resize(last);
}

void gsbReadReportTemplates() {
  gsbFactoryReportTemplates();
  try {
    if (!ToolFrame::gfnFileExists(UserTemplateFile)) {
      if (!ToolFrame::gfnFileExists(FactoryTemplateFile)) return;
      rt::WriteFileAtomic(UserTemplateFile, rt::ReadAllBytes(FactoryTemplateFile, kMaxTemplateFileBytes));
    }
    gsbParseReportTemplates(rt::ReadAllBytes(UserTemplateFile, kMaxTemplateFileBytes));
  } catch (const std::exception&) {
    // A file that cannot be copied or read ends the reading; the built-in templates stand.
  }
}

std::string gfnReportTemplatesText() {
  std::string text;
  for (std::size_t t = 0; t < ReportTemplates.size(); ++t) {
    if (t > 0) text += "\r\n";
    // The reader splits at every "bees": written inside a name it would cut the name and lose the
    // line's codes, so a name keeps it as "Bees" (the split is case-sensitive).
    text += rt::Replace(rt::Trim(ReportTemplates[t].Name), "bees", "Bees");
    text += Bees;
    const auto& items = ReportTemplates[t].Items;
    for (std::size_t j = 0; j < items.size(); ++j) {
      if (j > 0) text += Bees;
      text += std::to_string(items[j]);
    }
  }
  return rt::Trim(text) + "\r\n";
}

void gsbWriteReportTemplates() {
  const std::string text = gfnReportTemplatesText();
  try {
    rt::WriteFileAtomic(UserTemplateFile, text);
  } catch (const std::exception&) {
    // A write that fails leaves the templates in memory.
  }
}

bool gfnRefillReportList() {
  // With a single template the list would keep its design entries, whose choice fails: the list is
  // refilled whenever there is a template.
  return !ReportTemplates.empty();
}

}  // namespace Compare
