#include "host/JSON.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "host/cStringBuilder.h"
#include "runtime/Base64.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace JSON {

// ---------------------------------------------------------------------------------------- values

Value Value::MakeNull() {
  Value v;
  v.kind_ = Kind::Null;
  return v;
}
Value Value::MakeBoolean(bool b) {
  Value v;
  v.kind_ = Kind::Boolean;
  v.boolean_ = b;
  return v;
}
Value Value::MakeNumber(double d) {
  Value v;
  v.kind_ = Kind::Number;
  v.number_ = d;
  return v;
}
Value Value::MakeString(std::string s, std::optional<std::string> name) {
  Value v;
  v.kind_ = Kind::String;
  v.string_ = std::move(s);
  v.name_ = std::move(name);
  return v;
}
Value Value::MakeObject(std::shared_ptr<Object> o) {
  Value v;
  v.kind_ = Kind::Object;
  v.object_ = std::move(o);
  return v;
}
Value Value::MakeArray(std::shared_ptr<Array> a) {
  Value v;
  v.kind_ = Kind::Array;
  v.array_ = std::move(a);
  return v;
}

bool Value::AsBoolean() const {
  if (kind_ != Kind::Boolean) rt::raise(rt::errTypeMismatch);
  return boolean_;
}
double Value::AsNumber() const {
  if (kind_ != Kind::Number) rt::raise(rt::errTypeMismatch);
  return number_;
}
const std::string& Value::AsString() const {
  if (kind_ != Kind::String) rt::raise(rt::errTypeMismatch);
  return string_;
}
const std::string& Value::AsName() const {
  if (kind_ != Kind::String) rt::raise(rt::errTypeMismatch);
  return name_ ? *name_ : string_;
}
const Object& Value::AsObject() const {
  if (kind_ != Kind::Object) rt::raise(rt::errTypeMismatch);
  return *object_;
}
const Array& Value::AsArray() const {
  if (kind_ != Kind::Array) rt::raise(rt::errTypeMismatch);
  return *array_;
}

void Object::Add(std::string key, Value value) {
  if (Exists(key)) {
    rt::raise(457, "This key is already associated with an element of this collection");
  }
  index_.emplace(key, members_.size());
  members_.emplace_back(std::move(key), std::move(value));
}

bool Object::Exists(std::string_view key) const { return Find(key) != nullptr; }

const Value* Object::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &members_[it->second].second;
}

const Value& Array::Item(std::size_t i) const {
  if (i < 1 || i > items_.size()) rt::raise(rt::errSubscriptOutOfRange);
  return items_[i - 1];
}

// ------------------------------------------------------------------------------------ the reader

namespace {

std::string gParseErrors;

constexpr int kNone = -1;  // the character past the end of the text

// A UTF-16 code unit as the Windows-1252 byte that stands for it; "?" when there is none.
char AnsiFromCodeUnit(unsigned u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  // The five bytes that Windows-1252 leaves unassigned map to the code units of the same value.
  if (u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D) return static_cast<char>(u);
  static constexpr std::pair<unsigned, unsigned char> kHigh[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
      {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
      {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
      {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
      {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
      {0x017E, 0x9E}, {0x0178, 0x9F}};
  for (const auto& [code, byte] : kHigh) {
    if (code == u) return static_cast<char>(byte);
  }
  return '?';
}

int HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\u" escape at raw[i] (the backslash): up to four hex digits, as the text's
// reading takes them.
unsigned CodeUnitAt(std::string_view raw, std::size_t i) {
  unsigned code = 0;
  for (std::size_t k = i + 2; k < i + 6 && k < raw.size(); ++k) {
    const int d = HexDigit(static_cast<unsigned char>(raw[k]));
    if (d < 0) break;
    code = code * 16 + static_cast<unsigned>(d);
  }
  return code;
}

// A text's characters between its quotes as a file name (Value::AsName): the escapes as the text's
// reading takes them, but "\u" as the UTF-8 of its character, a high and a low surrogate joined.
std::string NameOf(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] != '\\') {
      out += raw[i++];
      continue;
    }
    const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    switch (next) {
      case '"':
      case '\\':
      case '/':
      case '\'': out += next; i += 2; break;
      case 'b': out += '\b'; i += 2; break;
      case 'f': out += '\f'; i += 2; break;
      case 'n': out += '\n'; i += 2; break;
      case 'r': out += '\r'; i += 2; break;
      case 't': out += '\t'; i += 2; break;
      case 'u': {
        char32_t c = CodeUnitAt(raw, i);
        i += 6;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < raw.size() && raw[i] == '\\' && raw[i + 1] == 'u') {
          const unsigned low = CodeUnitAt(raw, i);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        out += rt::Utf8Of(c);
        break;
      }
      default: ++i; break;  // the backslash is dropped; the character is read again
    }
  }
  return rt::NameAsUtf8(out);
}

// One parse: the text, the nesting depth, and the steps of the reader. Positions are 1-based.
class Reader {
 public:
  Reader(std::string_view text, std::size_t maxValues) : text_(text), maxValues_(maxValues) {}

  std::optional<Value> Parse() {
    std::size_t pos = 1;
    msbSkipSpaces(pos);
    if (At(pos) == '{') return mfnParseObject(pos);
    if (At(pos) == '[') return mfnParseArray(pos);
    gParseErrors = "Invalid JSON";
    return std::nullopt;
  }

 private:
  int At(std::size_t pos) const {
    return pos >= 1 && pos <= text_.size() ? static_cast<unsigned char>(text_[pos - 1]) : kNone;
  }
  bool Within(std::size_t pos) const { return pos >= 1 && pos <= text_.size(); }
  // Up to n characters from pos on (the whole rest when n is npos).
  std::string From(std::size_t pos, std::size_t n = std::string_view::npos) const {
    if (!Within(pos)) return {};
    return std::string(text_.substr(pos - 1, n));
  }
  std::string LastChars(std::size_t n) const {
    return std::string(text_.size() <= n ? text_ : text_.substr(text_.size() - n));
  }
  static bool Full() { return gParseErrors.size() >= kMaxParseErrorBytes; }
  static void AddLine(const std::string& line) {
    if (!Full()) gParseErrors += line + "\r\n";
  }

  // Nesting guard for objects and arrays.
  struct Nest {
    explicit Nest(int& depth) : depth_(depth) {
      if (depth_ >= kMaxDepth) throw rt::RuntimeError(28, "Out of stack space");
      ++depth_;
    }
    ~Nest() { --depth_; }
    int& depth_;
  };

  void msbSkipSpaces(std::size_t& pos) const {
    bool slash = false, comment = false, block = false;
    while (Within(pos)) {
      const int c = At(pos);
      if (c == '\r' || c == '\n') {
        if (!block) slash = comment = false;
      } else if (c == '\t' || c == ' ' || c == '(' || c == ')') {
      } else if (c == '/') {
        if (!block && slash) {
          slash = false;
          comment = true;
        } else if (!block) {
          slash = true;
          comment = false;
        } else if (slash) {
          slash = comment = block = false;
        }
      } else if (c == '*') {
        if (slash) {
          slash = false;
          comment = block = true;
        } else {
          slash = true;
        }
      } else if (!comment) {
        return;
      }
      ++pos;
    }
  }

  // Reads one value. An invalid boolean or null sets unread: its line is already in the error
  // text and the position has not moved.
  Value mfnParseValue(std::size_t& pos, bool& unread) {
    if (++values_ > maxValues_)
      throw TooLarge("The file holds too many values (more than " + std::to_string(maxValues_) + ")");
    unread = false;
    msbSkipSpaces(pos);
    switch (At(pos)) {
      case '{': return mfnParseObject(pos);
      case '[': return mfnParseArray(pos);
      case '"':
      case '\'': return mfnParseString(pos);
      case 't':
      case 'f': return mfnParseBoolean(pos, unread);
      case 'n': return mfnParseNull(pos, unread);
      default: return mfnParseNumber(pos);
    }
  }

  Value mfnParseObject(std::size_t& pos) {
    Nest nest(depth_);
    auto object = std::make_shared<Object>();
    ++pos;
    for (;;) {
      msbSkipSpaces(pos);
      if (At(pos) == '}') {
        ++pos;
        break;
      }
      if (At(pos) == ',') {
        ++pos;
        msbSkipSpaces(pos);
      } else if (!Within(pos)) {
        AddLine("Missing '}': " + LastChars(20));
        break;
      }
      std::string key;
      try {
        key = mfnParseKey(pos);
        bool unread = false;
        Value value = mfnParseValue(pos, unread);
        object->Add(key, std::move(value));
      } catch (const rt::RuntimeError& e) {
        AddLine(e.description() + ": " + key);
        break;
      }
    }
    return Value::MakeObject(std::move(object));
  }

  Value mfnParseArray(std::size_t& pos) {
    Nest nest(depth_);
    auto array = std::make_shared<Array>();
    ++pos;
    for (;;) {
      msbSkipSpaces(pos);
      if (At(pos) == ']') {
        ++pos;
        break;
      }
      if (At(pos) == ',') {
        ++pos;
        msbSkipSpaces(pos);
      } else if (!Within(pos)) {
        AddLine("Missing ']': " + LastChars(20));
        break;
      }
      try {
        bool unread = false;
        Value value = mfnParseValue(pos, unread);
        if (unread) break;
        array->Add(std::move(value));
      } catch (const rt::RuntimeError& e) {
        AddLine(e.description() + ": " + From(pos, 20));
        break;
      }
    }
    return Value::MakeArray(std::move(array));
  }

  std::string mfnParseKey(std::size_t& pos) {
    msbSkipSpaces(pos);
    std::string key;
    bool inDouble = false, inSingle = false;
    while (Within(pos)) {
      const int c = At(pos);
      if (c == '"' || c == '\'') {
        bool& open = c == '"' ? inDouble : inSingle;
        open = !open;
        ++pos;
        if (!open) {
          msbSkipSpaces(pos);
          if (At(pos) != ':') {
            AddLine("Invalid Key at position " + std::to_string(pos) + " : " + key);
            return key;
          }
        }
      } else if (c == ':') {
        ++pos;
        if (!inDouble && !inSingle) return key;
        key += ':';
      } else if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
        ++pos;
      } else {
        key += static_cast<char>(c);
        ++pos;
      }
    }
    return key;
  }

  Value mfnParseString(std::size_t& pos) {
    msbSkipSpaces(pos);
    const int quote = At(pos);
    ++pos;
    const std::size_t start = pos;
    std::size_t end = text_.size() + 1;  // the closing quote's position
    cStringBuilder sb;
    while (Within(pos)) {
      const int c = At(pos);
      if (c == quote) {
        end = pos;
        ++pos;
        break;
      }
      if (c != '\\') {
        sb.Append(std::string_view(&text_[pos - 1], 1));
        ++pos;
        continue;
      }
      const int next = At(pos + 1);
      switch (next) {
        case '"':
        case '\\':
        case '/':
        case '\'': sb.Append(std::string(1, static_cast<char>(next))); pos += 2; break;
        case 'b': sb.Append("\b"); pos += 2; break;
        case 'f': sb.Append("\f"); pos += 2; break;
        case 'n': sb.Append("\n"); pos += 2; break;
        case 'r': sb.Append("\r"); pos += 2; break;
        case 't': sb.Append("\t"); pos += 2; break;
        case 'u': {
          unsigned code = 0;
          for (std::size_t k = pos + 2; k < pos + 6; ++k) {
            const int d = HexDigit(At(k));
            if (d < 0) break;
            code = code * 16 + static_cast<unsigned>(d);
          }
          sb.Append(std::string(1, AnsiFromCodeUnit(code)));
          pos += 6;
          break;
        }
        default: ++pos; break;  // the backslash is dropped; the character is read again
      }
    }
    // A text short enough to be a file name also keeps its form as one.
    constexpr std::size_t kLongestName = 1024;
    std::optional<std::string> name;
    if (end - start <= kLongestName) name = NameOf(text_.substr(start - 1, end - start));
    return Value::MakeString(sb.toString(), std::move(name));
  }

  Value mfnParseNumber(std::size_t& pos) {
    msbSkipSpaces(pos);
    const std::size_t start = pos;
    while (Within(pos)) {
      const int c = At(pos);
      if (std::string_view("+-0123456789.eE").find(static_cast<char>(c)) == std::string_view::npos) {
        return Value::MakeNumber(rt::CDbl(text_.substr(start - 1, pos - start)));
      }
      ++pos;
    }
    return Value();  // ran to the end of the text
  }

  Value mfnParseBoolean(std::size_t& pos, bool& unread) {
    msbSkipSpaces(pos);
    if (From(pos, 4) == "true") {
      pos += 4;
      return Value::MakeBoolean(true);
    }
    if (From(pos, 5) == "false") {
      pos += 5;
      return Value::MakeBoolean(false);
    }
    if (!Full()) AddLine("Invalid Boolean at position " + std::to_string(pos) + " : " + From(pos));
    unread = true;
    return Value::MakeBoolean(false);
  }

  Value mfnParseNull(std::size_t& pos, bool& unread) {
    msbSkipSpaces(pos);
    if (From(pos, 4) == "null") {
      pos += 4;
      return Value::MakeNull();
    }
    if (!Full()) AddLine("Invalid null value at position " + std::to_string(pos) + " : " + From(pos));
    unread = true;
    return Value();
  }

  std::string_view text_;
  int depth_ = 0;
  std::size_t maxValues_;
  std::size_t values_ = 0;
};

}  // namespace

std::string gfnReadWholeFile(const std::string& path, std::size_t maxBytes) {
  try {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() > maxBytes) return {};
    return bytes;
  } catch (const std::exception&) {
    return {};
  }
}

std::string gfnDecodeBase64(std::string_view text) {
  auto bytes = rt::Base64Decode(text);
  if (!bytes) throw rt::RuntimeError(rt::errInvalidProcedureCall, "The text is not valid Base64 data");
  return std::move(*bytes);
}

std::optional<Value> gfnParse(std::string_view text, std::size_t maxValues) {
  gParseErrors.clear();
  try {
    return Reader(text, maxValues).Parse();
  } catch (const TooLarge&) {
    throw;
  } catch (const std::exception& e) {
    // Only a fault outside the steps' own handling gets here (the root's nesting, memory).
    gParseErrors += std::string(e.what()) + "\r\n";
    return std::nullopt;
  }
}

const std::string& gfnParseErrors() { return gParseErrors; }

}  // namespace JSON
