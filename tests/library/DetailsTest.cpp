// The node details' texts byte for byte, the send's limit message, and the reader a library
// file's name picks.
#include <gtest/gtest.h>

#include "../platform_core/TempFolder.h"
#include "LibraryFixture.h"
#include "readers/VeldraMain.h"
#include "tools/library/CatalyxDetails.h"

namespace {

PhotometricRecord Zones(float value) {
  PhotometricRecord r;
  for (float* f : {&r.FL, &r.FM, &r.FH, &r.FVH, &r.BL, &r.BM, &r.BH, &r.BVH, &r.UL, &r.UH,
                   &r.FLptLamp, &r.FMptLamp, &r.FHptLamp, &r.FVHptLamp, &r.BLptLamp, &r.BMptLamp,
                   &r.BHptLamp, &r.BVHptLamp, &r.ULptLamp, &r.UHptLamp, &r.FLptLum, &r.FMptLum,
                   &r.FHptLum, &r.FVHptLum, &r.BLptLum, &r.BMptLum, &r.BHptLum, &r.BVHptLum,
                   &r.ULptLum, &r.UHptLum})
    *f = value;
  r.LCSSet = -1;
  return r;
}

TEST(NodeDetails, DescriptionHasItsNineLinesEvenWhenSlotsAreEmpty) {
  PhotometricRecord r;
  r.Filename = "/lib/files/a.ies";
  r.Test = "T1";
  r.Lamp = "LED";
  r.Description = "line one\r\nline two";
  EXPECT_EQ(Catalyx::gfnDescriptionText(r),
            "Filename: /lib/files/a.ies\r\n[TEST] T1\r\n[ISSUEDATE] \r\n[MANUFAC] \r\n[LUMCAT] \r\n"
            "[LUMINAIRE] \r\n[LAMPCAT] \r\n[LAMP] LED\r\n[BALLAST] \r\n\r\nline one\r\nline two");
}

TEST(NodeDetails, ClassificationLinesAppearByTheirConditions) {
  PhotometricRecord r;
  EXPECT_EQ(Catalyx::gfnClassificationText(r, std::nullopt), "");
  r.LongClass = "Short";
  EXPECT_EQ(Catalyx::gfnClassificationText(r, std::nullopt), "") << "no roadway lines without IESClass";
  r.IESClass = "Type II";
  r.Cutoff = "Full";
  r.CIEType = "Direct";
  r.LER = 0.5f;
  r.NemaTypeH = "6";
  r.NemaTypeV = "5";
  EXPECT_EQ(Catalyx::gfnClassificationText(r, Catalyx::RatingLine{"IES TM-15", "B1 U2 G1"}),
            "Roadway Classification\t\tType II\r\nLongitudinal Classification\t\tShort\r\n"
            "Cutoff Classification (deprecated)\tFull\r\nIndoor Classification\t\t\tDirect\r\n"
            "Luminaire Efficacy Rating (LER)\t.5\r\nFlood NEMA Type\t\t\t6H x 5 V\r\n"
            "IES TM-15\t\t\tB1 U2 G1\r\n");
}

TEST(NodeDetails, LCSTabRoundsEachZoneAndAddsTheRoundedValues) {
  PhotometricRecord r = Zones(0.05f);
  r.FL = 12.34f;
  r.FM = 0;
  r.LumensPerLamp = 1000;
  r.TotalLumens = 2000;  // the lamp lumens the builder stores
  const std::string text = Catalyx::gfnLCSSummaryText(r, {"N.A.", ""});
  EXPECT_EQ(text,
            "LCS Zone\t\tLumens\t%Lamp\t%Lum\r\n"
            "Front: Low (0-30)\t\t12.3\t0.1\t0.1\r\n"
            "Front: Medium (30-60)\t0.0\t0.1\t0.1\r\n"
            "Front: High (60-80)\t\t0.1\t0.1\t0.1\r\n"
            "Front: Very High (80-90)\t0.1\t0.1\t0.1\r\n"
            "Back: Low (0-30)\t\t0.1\t0.1\t0.1\r\n"
            "Back: Medium (30-60)\t0.1\t0.1\t0.1\r\n"
            "Back: High (60-80)\t\t0.1\t0.1\t0.1\r\n"
            "Back: Very High (80-90)\t0.1\t0.1\t0.1\r\n"
            "Uplight: Low (90-100)\t0.1\t0.1\t0.1\r\n"
            "Uplight: High (100-180)\t0.1\t0.1\t0.1\r\n"
            "Total\t\t\t13.1\t1.0\t100.0\r\n"
            "N.A.\t\t");
  // %Lamp reads "N.A." for absolute photometry, lumens per lamp below 0; any other row shows the
  // shares it stores, also one without lamp lumens.
  const struct {
    const char* name;
    float lumensPerLamp, lampLumens;
    const char* lamp;  // the %Lamp of the first zone and of the total
    const char* total;
  } cases[] = {{"absolute", -1, 12566, "N.A.", "N.A."},
               {"below 0", -0.5f, 1000, "N.A.", "N.A."},
               {"no lamp lumens", 1000, 0, "0.1", "1.0"},
               {"zero per lamp", 0, 0, "0.1", "1.0"}};
  for (const auto& c : cases) {
    r.LumensPerLamp = c.lumensPerLamp;
    r.TotalLumens = c.lampLumens;
    const std::string shown = Catalyx::gfnLCSSummaryText(r, {"R", "B1"});
    EXPECT_NE(shown.find(std::string("Front: Low (0-30)\t\t12.3\t") + c.lamp + "\t0.1\r\n"), std::string::npos)
        << c.name;
    EXPECT_NE(shown.find(std::string("Total\t\t\t13.1\t") + c.total + "\t100.0\r\nR\t\tB1"), std::string::npos) << c.name;
  }
}

// A library file whose name gives no photometric format is refused with the readers' message,
// not read as IES text; the same bytes under an IES name read.
TEST(LibraryFile, ANameOfNoFormatIsRefusedAndAnIesNameReads) {
  TempFolder folder;
  const std::string ies = std::string(VELDRA_CORPUS) + "/ies/eu_ABSOLUTE_LED.ies";
  for (const char* name : {"lamp.txt", "lamp.ies"}) libfixture::CopyWithCrLf(ies, folder / name);
  VeldraMain::ScratchRecords.ReDim(1);
  std::string error;
  const std::string refused = Catalyx::gfnReadLibraryFile(folder.path(), "\\lamp.txt", error);
  EXPECT_EQ(refused, folder / "lamp.txt");
  EXPECT_EQ(error, NotPhotometricFileText(refused));
  error.clear();
  VeldraMain::ScratchRecords.ReDim(1);
  EXPECT_EQ(Catalyx::gfnReadLibraryFile(folder.path(), "\\lamp.ies", error), folder / "lamp.ies");
  EXPECT_EQ(error, "");
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0);
}

TEST(NodeDetails, LimitMessageNamesTheLimitAndWhatWasTaken) {
  EXPECT_EQ(Catalyx::gfnLimitMessage(23),
            "You have selected more luminaires than can be loaded into the calling application (can "
            "load 25) files total. The first ( 2) selected files have been loaded. If you wish to load "
            "additional files, please close photometric files in Veldra ZV.");
  EXPECT_NE(Catalyx::gfnLimitMessage(27).find("The first (-2)"), std::string::npos);
}

}  // namespace
