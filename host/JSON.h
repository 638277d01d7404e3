#pragma once
// The module JSON: the lenient reader of project-exchange texts, whole-file reading and Base64
// decoding (this file), and the project-exchange import (QuorixImport.h).
//
// The reader never stops at the first fault: each fault becomes one line of the parse-error text
// (ending with CR LF, except "Invalid JSON", which stands alone), and the reader goes on where it
// can. It also takes keys without quotes, strings in single quotes, "//" and "/* */" comments, and
// "(" and ")" as blanks. Texts are the file's bytes (Windows-1252); positions in the error text
// are 1-based.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace JSON {

class Object;
class Array;

// One parsed value. Empty is what a value that could not be read leaves (a number that runs to
// the end of the text, an invalid null); it is distinct from Null and from an empty text.
class Value {
 public:
  enum class Kind { Empty, Null, Boolean, Number, String, Object, Array };

  Value() = default;
  static Value MakeNull();
  static Value MakeBoolean(bool b);
  static Value MakeNumber(double d);
  // name, when given, is the text as a file name (AsName).
  static Value MakeString(std::string s, std::optional<std::string> name = std::nullopt);
  static Value MakeObject(std::shared_ptr<Object> o);
  static Value MakeArray(std::shared_ptr<Array> a);

  Kind kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::Empty; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBoolean() const { return kind_ == Kind::Boolean; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }

  // Accessors of the matching kind; another kind raises 13 "Type mismatch".
  bool AsBoolean() const;
  double AsNumber() const;
  const std::string& AsString() const;
  // The text as a file name, the file system's bytes (UTF-8): a "\u" escape is its character's
  // UTF-8 (a surrogate pair one character) where AsString has its Windows-1252 byte or "?", and a
  // byte of the file that is no UTF-8 counts as Windows-1252. A text too long for any name (over
  // 1024 bytes in the file) is as AsString has it.
  const std::string& AsName() const;
  const Object& AsObject() const;
  const Array& AsArray() const;

 private:
  Kind kind_ = Kind::Empty;
  bool boolean_ = false;
  double number_ = 0;
  std::string string_;
  std::optional<std::string> name_;
  std::shared_ptr<const Object> object_;
  std::shared_ptr<const Array> array_;
};

// Key-value dictionary that keeps its members in the order they were added; keys compare exactly.
class Object {
 public:
  // Adds a member; a key already present raises error 457 and leaves the object as it was.
  void Add(std::string key, Value value);
  bool Exists(std::string_view key) const;
  // The member's value, or nullptr when absent.
  const Value* Find(std::string_view key) const;
  std::size_t Count() const { return members_.size(); }
  const std::vector<std::pair<std::string, Value>>& Members() const { return members_; }

 private:
  std::vector<std::pair<std::string, Value>> members_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Ordered collection; Item numbers elements from 1.
class Array {
 public:
  void Add(Value value) { items_.push_back(std::move(value)); }
  std::size_t Count() const { return items_.size(); }
  // Element i (1-based); outside 1..Count raises 9 "Subscript out of range".
  const Value& Item(std::size_t i) const;
  const std::vector<Value>& Items() const { return items_; }

 private:
  std::vector<Value> items_;
};

// Nesting deeper than this many objects and arrays is a fault ("Out of stack space").
inline constexpr int kMaxDepth = 512;
// The parse-error text stops growing once it holds this many bytes; every line in it is whole.
inline constexpr std::size_t kMaxParseErrorBytes = 1 << 20;

// The whole file as bytes. A missing file, a failure while reading, or a file larger than
// maxBytes gives an empty text.
std::string gfnReadWholeFile(const std::string& path,
                             std::size_t maxBytes = static_cast<std::size_t>(-1));
// The bytes a standard Base64 text encodes (blanks and line ends inside are skipped). Text that is
// not Base64 raises rt::RuntimeError 5 with a description that says so.
std::string gfnDecodeBase64(std::string_view text);
// A text that holds more values than its reader accepts.
class TooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The root object or array, or nothing when the text starts with neither "{" nor "[" (after blanks
// and comments). Every fault of the text is a line of gfnParseErrors(); only a text of more than
// maxValues values (objects, arrays, members and items all count) raises TooLarge, as soon as the
// count is passed, so that a small text of many empty values never costs gigabytes.
std::optional<Value> gfnParse(std::string_view text, std::size_t maxValues = static_cast<std::size_t>(-1));
// The parse-error text of the last gfnParse (empty when there was no fault).
const std::string& gfnParseErrors();

}  // namespace JSON
