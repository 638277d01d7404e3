// photodump --library reads a file as the library tool's preview does: every corpus file with
// CR LF line ends that the host's readers read without a finding (and not as absolute photometry
// from a negative lamp count, which the library build refuses) reads with an empty error text and
// the host's angles and candela.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/readers/ScratchDir.h"
#include "tests/tools/photodump/RunPhotodump.h"

namespace fs = std::filesystem;

namespace {

// The JSON text of one field, from its name to the next field.
std::string field(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\n  \"" + name + "\": ");
  if (at == std::string::npos) return "<missing " + name + ">";
  return json.substr(at, json.find("\n  \"", at + 1) - at);
}

TEST(CatalyxPhotodump, LibraryReadsTheCorpusAsTheHostDoes) {
  int files = 0;
  for (const char* kind : {"ies", "ldt"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(VELDRA_CORPUS) / kind)) {
      const std::string path = entry.path().string();
      if (readBytes(path).find("\r\n") == std::string::npos) continue;
      SCOPED_TRACE(path);
      const std::string host = RunPhotodump("'" + path + "'");
      if (field(host, "ErrorText") != "\n  \"ErrorText\": \"\",") continue;
      const std::string library = RunPhotodump("--library '" + path + "'");
      // The library build takes no absolute photometry, which the host reads from a negative count.
      if (field(host, "LumensPerLamp") == "\n  \"LumensPerLamp\": -1," &&
          field(library, "ErrorText") == "\n  \"ErrorText\": \"Number of lamps must be >0.\\r\\n\",")
        continue;
      EXPECT_EQ(field(library, "ErrorText"), "\n  \"ErrorText\": \"\",");
      for (const char* name : {"VertAngles", "HorAngles", "Candela", "MaxCandela"})
        EXPECT_EQ(field(library, name), field(host, name)) << name;
      ++files;
    }
  }
  EXPECT_GE(files, 20);
  // A TM14 file goes to the library's TM14 build, which writes no keyword lines.
  ScratchDir dir;
  const std::string tm14 = dir.write("lum.cib", readBytes(std::string(VELDRA_FIXTURES) + "/tm14/typeb.cib"));
  const std::string json = RunPhotodump("--library " + tm14);
  EXPECT_EQ(field(json, "ErrorText"), "\n  \"ErrorText\": \"\",");
  EXPECT_EQ(field(json, "Keywords"), "\n  \"Keywords\": [],");
}

}  // namespace
