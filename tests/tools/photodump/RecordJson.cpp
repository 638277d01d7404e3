#include "tests/tools/photodump/RecordJson.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252 (the five unassigned bytes keep their value).
constexpr unsigned kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Written to a stream in pieces, so that the text of a large grid is never held whole.
class JsonObject {
 public:
  explicit JsonObject(std::ostream& sink) : sink_(sink) { out_ = "{"; }
  void Finish() {
    out_ += "\n}\n";
    flush();
  }

  void Field(const char* name, const std::string& v) { key(name); text(v); }
  void Field(const char* name, int v) { key(name); out_ += std::to_string(v); }
  void Field(const char* name, float v) { key(name); number(v, "%.9g"); }
  void Field(const char* name, double v) { key(name); number(v, "%.17g"); }
  template <class T>
  void Field(const char* name, const rt::Array1<T>& a) {
    key(name);
    out_ += "[";
    bool first = true;
    for (const T& v : a) {
      if (!first) out_ += ", ";
      first = false;
      value(v);
    }
    out_ += "]";
  }
  void Field(const char* name, const std::vector<std::string>& a) {
    key(name);
    out_ += "[";
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (i) out_ += ", ";
      text(a[i]);
    }
    out_ += "]";
  }
  void Field(const char* name, const rt::Array2<double>& a) {
    key(name);
    out_ += "[";
    if (a.IsAllocated()) {
      for (int h = 1; h <= a.UBound(1); ++h) {
        out_ += h == 1 ? "\n    [" : ",\n    [";
        if (out_.size() > 65536) flush();
        for (int v = 1; v <= a.UBound(2); ++v) {
          if (v > 1) out_ += ", ";
          value(a(h, v));
        }
        out_ += "]";
      }
    }
    out_ += "]";
  }

 private:
  void flush() {
    sink_.write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
  }
  void key(const char* name) {
    if (out_.size() > 65536) flush();
    out_ += first_ ? "\n  \"" : ",\n  \"";
    first_ = false;
    out_ += name;
    out_ += "\": ";
  }
  void value(const std::string& v) { text(v); }
  void value(int v) { out_ += std::to_string(v); }
  void value(float v) { number(v, "%.9g"); }
  void value(double v) { number(v, "%.17g"); }
  void number(double v, const char* format) {
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, format, v);
    out_ += buf;
  }
  void text(const std::string& s) {
    out_ += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\r': out_ += "\\r"; break;
        case '\n': out_ += "\\n"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_ += buf;
          } else if (c >= 0x80 && c < 0xA0) {
            appendUtf8(out_, kCp1252High[c - 0x80]);
          } else {
            appendUtf8(out_, c);
          }
      }
    }
    out_ += '"';
  }

  std::ostream& sink_;
  std::string out_;
  bool first_ = true;
};

}  // namespace

void WriteRecordJson(std::ostream& out, const PhotometricRecord& r, const std::string& errorText,
                     const std::vector<std::string>* warnings) {
  JsonObject j(out);
#define F(name) j.Field(#name, r.name)
  j.Field("ErrorText", errorText);
  if (warnings) j.Field("Warnings", *warnings);
  F(NodeType); F(FullPath); F(PictureFilename); F(ParentPicture); F(Symbol); F(ParentSymbol);
  F(Filename); F(Keywords); F(Description); F(FileDateTime); F(IESClass); F(LongClass);
  F(Cutoff); F(CIEType); F(NemaTypeH); F(NemaTypeV);
  F(Test); F(IssueDate); F(Manufac); F(LumCat); F(Luminaire); F(LampCat); F(Lamp); F(Ballast);
  F(TiltInclude); F(LampGeometry); F(TiltCount); F(TiltAngles); F(TiltFactors);
  F(NumLamps); F(LumensPerLamp); F(TotalLumens); F(TotalLLF); F(LumLumens); F(LumEff);
  F(Multiplier); F(NumVertAngles); F(NumHorAngles); F(PhotometricType); F(UnitsType);
  F(Width); F(Length); F(Height); F(BallastFactor); F(InputWatts);
  F(VertAngles); F(HorAngles); F(Candela); F(CandelaFactor);
  F(MaxCandela); F(MaxCandelaVertAngle); F(MaxCandelaVertIndices); F(MaxCandelaHorAngle);
  F(MaxCandelaHorIndices); F(MaxCandelaBelow90); F(MaxCandelaBelow90VertAngle);
  F(MaxCandelaBelow90HorAngle);
  F(OptionalData); F(Saved); F(Checked);
  F(FL); F(FM); F(FH); F(FVH); F(BL); F(BM); F(BH); F(BVH); F(UL); F(UH);
  F(FLptLamp); F(FMptLamp); F(FHptLamp); F(FVHptLamp); F(BLptLamp); F(BMptLamp);
  F(BHptLamp); F(BVHptLamp); F(ULptLamp); F(UHptLamp);
  F(FLptLum); F(FMptLum); F(FHptLum); F(FVHptLum); F(BLptLum); F(BMptLum);
  F(BHptLum); F(BVHptLum); F(ULptLum); F(UHptLum);
  F(LCSRating); F(LCSSet); F(LER); F(InfoURLFilename); F(InfoURL);
#undef F
  j.Finish();
}
