#include "readers/IesLineWrap.h"

namespace IesLineWrap {

int LineLimitFor(const std::string& line1) {
  return line1 == kFormat1991 || line1 == kFormat1995 ? kLimit1995 : kLimit2002;
}

int RawTextLineLimitFor(const std::string& line1) { return line1 == kFormat2002 ? kLimit2002 : kLimit1995; }

bool IsFormatLine(const std::string& line) {
  return line.compare(0, 5, "IESNA") == 0 || line == "CIBSE/1" || line == "EULUMDAT";
}

int ApplyFormatLine(rt::Array1<std::string>& keywords) {
  const int n = keywords.Count();
  if (n >= 1) {
    const std::string& line1 = keywords(1);
    if (line1 == kFormat1991 || line1 == kFormat1995 || line1 == kFormat2002) return LineLimitFor(line1);
    if (IsFormatLine(line1)) {
      keywords(1) = kFormat2002;
      return kLimit2002;
    }
  }
  keywords.ReDimPreserve(n + 1);
  for (int i = n + 1; i >= 2; --i) keywords(i) = std::move(keywords(i - 1));
  keywords(1) = kFormat2002;
  return kLimit2002;
}

void Buffer::Append(std::string_view piece) {
  const bool holdsLineEnd = piece.find("\r\n") != std::string_view::npos;
  if (!holdsLineEnd && static_cast<long long>(lineLength_) + static_cast<long long>(piece.size()) > limit_)
    text_ += "\r\n";
  text_.append(piece);
  const std::size_t cr = text_.rfind('\r');
  const std::size_t length = cr == std::string::npos ? text_.size() : text_.size() - (cr + 1);
  lineLength_ = length > 32767 ? 32767 : static_cast<int>(length);
}

}  // namespace IesLineWrap
