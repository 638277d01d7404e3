// photodump prints the record read from a file as JSON and never writes beside the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/readers/ScratchDir.h"
#include "tests/tools/photodump/RunPhotodump.h"

namespace {

TEST(Photodump, DumpsEveryFieldInOrder) {
  ScratchDir dir;
  const std::string file = dir.write("lamp.ies",
                                     "[TEST] caf\xe9 \"q\"\r\nTILT=NONE\r\n1 1000 1 2 2 1 1 0 0 0\r\n"
                                     "1 1 100\r\n0 90\r\n0 90\r\n1 2.5\r\n1 0.1\r\n");
  const std::string json = RunPhotodump(file);
  EXPECT_EQ(json.find("{\n  \"ErrorText\": \"\",\n  \"NodeType\": 0,"), 0u) << json;
  EXPECT_NE(json.find("\"Keywords\": [\"[TEST] caf\xc3\xa9 \\\"q\\\"\"]"), std::string::npos);
  EXPECT_NE(json.find("\"Candela\": [\n    [1, 2.5],\n    [1, 0.10000000000000001]]"),
            std::string::npos) << json;
  EXPECT_NE(json.find("\"Multiplier\": 1,"), std::string::npos);
  EXPECT_NE(json.find("\"TiltAngles\": [],"), std::string::npos);
  EXPECT_LT(json.find("\"UH\""), json.find("\"FLptLamp\""));
  EXPECT_NE(json.find("\"InfoURL\": \"\"\n}"), std::string::npos);
}

TEST(Photodump, RawRoundTripGivesTheRecordBackOrNothing) {
  ScratchDir dir;
  const std::string body = "TILT=NONE\r\n1 1000 1 2 2 1 1 0.5 0 0\r\n1 1 ";
  const std::string tail = "\r\n0 90\r\n0 90\r\n1 2.5\r\n1 7.1264\r\n";
  const std::string file = dir.write("lamp.ies", "[TEST] x\r\n[MORE]  y\r\n" + body + "100" + tail);
  // Both runs read their copy in one scratch folder, so that the file names agree.
  const std::string scratch = dir.file("scratch");
  std::filesystem::create_directories(scratch);
  const std::string plain = RunPhotodump("--scratch " + scratch + " " + file);
  const std::string raw = RunPhotodump("--scratch " + scratch + " --raw-roundtrip " + file);
  ASSERT_FALSE(raw.empty());
  // Only what the composer's three decimals change differs.
  std::string expected = plain;
  const std::string value = "7.1264000000000003", rounded = "7.1260000000000003";
  ASSERT_NE(expected.find(value), std::string::npos) << plain;
  expected.replace(expected.find(value), value.size(), rounded);
  EXPECT_EQ(raw, expected);
  // Input watts of 0: the parser refuses the text, nothing is printed.
  EXPECT_EQ(RunPhotodump("--raw-roundtrip " + dir.write("zero.ies", "[TEST] x\r\n" + body + "0" + tail)), "");
}

TEST(Photodump, RepairsIntoScratchNotBesideTheFile) {
  ScratchDir dir, scratch;
  const std::string file =
      dir.write("lf.ies", "[T] x\nTILT=NONE\n1 1000 1 1 1 1 1 0 0 0\n1 1 1\n0\n0\n3\n");
  std::string json = RunPhotodump(file);
  EXPECT_NE(json.find("\"ErrorText\": \"Last vertical angle must be 90 or 180.\\r\\n\""),
            std::string::npos) << json;
  json = RunPhotodump("--scratch " + scratch.path() + " " + file);
  EXPECT_NE(json.find("\"Filename\": \"" + scratch.file("lf_Repaired.ies") + "\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(scratch.file("lf_Repaired.ies")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("lf_Repaired.ies")));
}

// A FIFO is refused at once: photodump neither waits for a writer nor copies without end.
TEST(Photodump, RefusesAFifoAndADeviceAtOnce) {
  ScratchDir dir;
  const std::string fifo = dir.file("pipe.ies");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir.file("zero.ies");
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  for (const std::string& path : {fifo, zero}) {
    const std::string cmd = std::string(VELDRA_BIN_DIR) + "/photodump " + path + " >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2) << path;
  }
}

}  // namespace
