#include "tools/library/CatalyxDetails.h"

#include <map>
#include <optional>

#include "exchange/ToolFrame.h"
#include "platform/ContainedPath.h"
#include "platform/KnownFolders.h"
#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "reportkit/RoadwayFigures.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/library/Catalyx.h"

namespace Catalyx {

namespace {
const std::string kCrLf = "\r\n";
const std::string kTab = "\t";

// A number as Str writes it: a blank before a number that is not negative.
std::string StrNumber(int value) { return (value >= 0 ? " " : "") + std::to_string(value); }
}  // namespace

std::string gfnDescriptionText(const PhotometricRecord& r) {
  std::string t;
  t += "Filename: " + r.Filename + kCrLf;
  t += "[TEST] " + r.Test + kCrLf;
  t += "[ISSUEDATE] " + r.IssueDate + kCrLf;
  t += "[MANUFAC] " + r.Manufac + kCrLf;
  t += "[LUMCAT] " + r.LumCat + kCrLf;
  t += "[LUMINAIRE] " + r.Luminaire + kCrLf;
  t += "[LAMPCAT] " + r.LampCat + kCrLf;
  t += "[LAMP] " + r.Lamp + kCrLf;
  t += "[BALLAST] " + r.Ballast + kCrLf;
  t += kCrLf + r.Description;
  return t;
}

std::string gfnClassificationText(const PhotometricRecord& r, const std::optional<RatingLine>& rating) {
  std::string t;
  if (!r.IESClass.empty()) {
    t += "Roadway Classification" + kTab + kTab + r.IESClass + kCrLf;
    t += "Longitudinal Classification" + kTab + kTab + r.LongClass + kCrLf;
    t += "Cutoff Classification (deprecated)" + kTab + r.Cutoff + kCrLf;
  }
  if (!r.CIEType.empty()) t += "Indoor Classification" + kTab + kTab + kTab + r.CIEType + kCrLf;
  if (r.LER > 0) t += "Luminaire Efficacy Rating (LER)" + kTab + rt::CStr(r.LER) + kCrLf;
  if (!r.NemaTypeH.empty())
    t += "Flood NEMA Type" + kTab + kTab + kTab + r.NemaTypeH + "H x " + r.NemaTypeV + " V" + kCrLf;
  if (rating) t += rating->Title + kTab + kTab + kTab + rating->Text + kCrLf;
  return t;
}

std::string gfnLCSSummaryText(const PhotometricRecord& r, const RatingLine& rating) {
  struct Zone {
    const char* Label;
    int Tabs;
    float Lumens, Lamp, Lum;
  };
  const Zone zones[] = {
      {"Front: Low (0-30)", 2, r.FL, r.FLptLamp, r.FLptLum},
      {"Front: Medium (30-60)", 1, r.FM, r.FMptLamp, r.FMptLum},
      {"Front: High (60-80)", 2, r.FH, r.FHptLamp, r.FHptLum},
      {"Front: Very High (80-90)", 1, r.FVH, r.FVHptLamp, r.FVHptLum},
      {"Back: Low (0-30)", 2, r.BL, r.BLptLamp, r.BLptLum},
      {"Back: Medium (30-60)", 1, r.BM, r.BMptLamp, r.BMptLum},
      {"Back: High (60-80)", 2, r.BH, r.BHptLamp, r.BHptLum},
      {"Back: Very High (80-90)", 1, r.BVH, r.BVHptLamp, r.BVHptLum},
      {"Uplight: Low (90-100)", 1, r.UL, r.ULptLamp, r.ULptLum},
      {"Uplight: High (100-180)", 1, r.UH, r.UHptLamp, r.UHptLum},
  };
  // The shares of lamp lumens are the row's own; absolute photometry has no lamp lumens to share.
  const bool noLampShares = r.LumensPerLamp < 0;
  std::string t = "LCS Zone" + kTab + kTab + "Lumens" + kTab + "%Lamp" + kTab + "%Lum" + kCrLf;
  // The stored figures print by the roadway figures' number rule, so that a zone and the totals
  // show the digits the roadway report shows.
  double totalLumens = 0, totalLamp = 0;
  for (const Zone& z : zones) {
    t += z.Label + std::string(static_cast<std::size_t>(z.Tabs), '\t');
    t += Roadway::gfnLcsText(z.Lumens) + kTab;
    t += (noLampShares ? std::string("N.A.") : Roadway::gfnLcsText(z.Lamp)) + kTab;
    t += Roadway::gfnLcsText(z.Lum) + kCrLf;
    totalLumens += Roadway::gfnLcsRound(z.Lumens);
    totalLamp += Roadway::gfnLcsRound(z.Lamp);
  }
  t += "Total" + kTab + kTab + kTab + Roadway::gfnLcsTotalText(totalLumens) + kTab;
  t += (noLampShares ? std::string("N.A.") : Roadway::gfnLcsTotalText(totalLamp)) + kTab;
  t += gfnFormatNumber(100, 1) + kCrLf;
  t += rating.Title + kTab + kTab + rating.Text;
  return t;
}

std::vector<TreeRow> gfnTreeRows(const PhotoDB::NodeArrays& rows, const std::string& branchKey) {
  std::vector<TreeRow> nodes;
  std::map<std::string, int> byKey;  // key of a node made so far -> its place in nodes
  const std::string wanted = rt::UCase(branchKey);
  for (int i = 1; i <= rows.Count(); ++i) {
    const int type = rows.NodeType(i);
    if (type == 0) {
      // Another branch whose key merely begins with the chosen one stays out of the tree.
      if (!branchKey.empty() && rt::UCase(rows.Key(i)) != wanted) continue;
      if (byKey.count(rows.Key(i)) != 0) continue;
      byKey[rows.Key(i)] = static_cast<int>(nodes.size());
      nodes.push_back({i, -1});
    } else if (type == 1 || type == 2) {
      const auto parent = byKey.find(rows.Relative(i));
      if (parent == byKey.end()) continue;
      if (type == 1) {
        if (byKey.count(rows.Key(i)) != 0) continue;
        byKey[rows.Key(i)] = static_cast<int>(nodes.size());
      }
      nodes.push_back({i, parent->second});
    }
  }
  return nodes;
}

bool gfnOwnFilesOnly(const std::string& folder) { return platform::KnownFolders::InSharedSystemFolder(folder); }

std::string gfnOtherUsersLibrary(const std::string& folder, const std::vector<std::string>& names) {
  if (!gfnOwnFilesOnly(folder)) return {};
  std::string other = platform::KnownFolders::OtherOwner(folder);
  for (std::size_t i = 0; other.empty() && i < names.size(); ++i)
    other = platform::KnownFolders::OtherOwner(gfnShownLibraryPath(folder, "/" + names[i]));
  return other;
}

std::string gfnLibraryFile(const std::string& folder, const std::string& stored) {
  return platform::ResolveInside(folder, stored, gfnOwnFilesOnly(folder));
}

std::string gfnShownLibraryPath(const std::string& folder, const std::string& stored) {
  std::string f = folder;
  if (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  std::string s = stored;
  for (char& c : s)
    if (c == '\\') c = '/';
  return f + s;
}

std::string gfnReadLibraryFile(const std::string& folder, const std::string& stored, std::string& errorText,
                               bool preview) {
  using VeldraMain::detail::kMaxPhotometricFileBytes;
  std::optional<platform::ContainedFile> file = platform::ReadInside(folder, stored, kMaxPhotometricFileBytes, gfnOwnFilesOnly(folder));
  if (!file) return {};
  // A file that is there but cannot be read whole gets the readers' own message for it.
  std::string failure;
  if (file->Size > kMaxPhotometricFileBytes) {
    failure = VeldraMain::detail::TooBigText(kMaxPhotometricFileBytes);
  } else if (file->Error != 0) {
    try {
      rt::raiseFromErrno(file->Error);
    } catch (const rt::RuntimeError& e) {
      failure = e.description();
    }
  }
  const PhotometricFormat format = FormatForPath(file->Path);
  if (format == PhotometricFormat::None) {
    // A name of no photometric format is refused, not read as IES text.
    errorText = NotPhotometricFileText(file->Path);
  } else if (format != PhotometricFormat::TM14 && format != PhotometricFormat::Eulumdat) {
    gsbReadIESText(file->Path, failure.empty() ? std::optional<std::string>(std::move(file->Bytes)) : std::nullopt,
                   preview, errorText);
  } else if (!failure.empty()) {
    errorText = failure + "\r\n";
  } else if (format == PhotometricFormat::TM14) {
    VeldraMain::gsbReadTMText(file->Path, std::move(file->Bytes), errorText);
  } else {
    VeldraMain::gsbReadEulumdatText(file->Path, std::move(file->Bytes), errorText);
  }
  return file->Path;
}

std::string gfnLimitMessage(int loadedCount) {
  return "You have selected more luminaires than can be loaded into the calling application (can load" +
         StrNumber(MaxCheckedFiles) + ") files total. The first (" + StrNumber(MaxCheckedFiles - loadedCount) +
         ") selected files have been loaded. If you wish to load additional files, please close "
         "photometric files in Veldra ZV.";
}

}  // namespace Catalyx
