#pragma once
// The interior report's rich-text boxes, built through RTBModule's numbered spans with tab stops at
// fractions of the boxes' widths (twips): the Summary tab's description, characteristics and
// luminance boxes, the CU Table box and the two Zonal Lumens boxes.
#include "platform/RichText.h"
#include "readers/PhotometricRecord.h"

namespace IndoorReportMod {

void gsbWriteDescription(platform::RichTextBox& box, const PhotometricRecord& r);
void gsbWriteCharacteristics(platform::RichTextBox& box);
void gsbWriteLuminanceData(platform::RichTextBox& box);
void gsbWriteCUTable(platform::RichTextBox& box);
// The zone tables' tab stops are fractions of the characteristics box's width.
void gsbWriteZonalLumens(platform::RichTextBox& box, double charsWidthTwips);
void gsbWriteTenDegreeZones(platform::RichTextBox& box, double charsWidthTwips);

}  // namespace IndoorReportMod
