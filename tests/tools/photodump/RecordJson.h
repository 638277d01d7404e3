#pragma once
// The photometric record as one JSON object: "ErrorText", with warnings "Warnings" (a list of
// texts), then every field under its own name in
// declared order. Arrays list elements 1 on; "Candela" is a list of horizontal rows, each a list
// over the vertical angles. Texts are Windows-1252 bytes, written as UTF-8. The text goes to out
// in pieces as it is made.
#include <ostream>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

void WriteRecordJson(std::ostream& out, const PhotometricRecord& record, const std::string& errorText,
                     const std::vector<std::string>* warnings = nullptr);
