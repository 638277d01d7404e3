#pragma once
// Text at the window boundary: the core keeps text as Windows-1252 bytes and file names as the
// file system's bytes (UTF-8), windows use QString.
#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Every byte becomes one character: 0x80-0x9F by the Windows-1252 table (0x80 the euro sign ...),
// the five bytes that table leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) the control
// characters of the same number, every other byte the Latin-1 character of that number.
QString ToQString(std::string_view bytes);
// The reverse; a character that Windows-1252 cannot hold becomes "?".
std::string FromQString(const QString& text);

// A text that may carry file names (a message, a caption, a list of files, a printed line): each
// well-formed UTF-8 sequence of two to four bytes shows as its character, every other byte as
// ToQString shows it. So a name shows as written beside the suite's own Windows-1252 text.
QString NamesToQString(std::string_view text);
// The reverse for a text box that holds such a text: a character that Windows-1252 holds becomes
// its byte, any other its UTF-8 bytes, so that no name loses a letter.
std::string NamesFromQString(const QString& text);

// A photometric file's own text (its keyword and description lines), one rule for every window
// and page: a line (up to CR or LF) that is valid UTF-8 shows as UTF-8, any other through the
// suite's single-byte table as ToQString shows it.
QString HeaderToQString(std::string_view text);

// The reverse for a text box that holds such a text: the suite's single-byte table where it holds
// every character, else UTF-8 (a letter the table lacks, as in a name in Japanese).
std::string HeaderFromQString(const QString& text);

// A file path as the file system's bytes and back, losing no byte: each well-formed UTF-8 sequence
// shows as its character; any other byte from 0x80 up shows as ToQString shows it, followed by an
// invisible mark (a variation selector, U+E0100 + the byte - 0x80) that says which byte it was, so
// that the path from a window is the bytes that went to it ("caf\xE9.ies" never turns into the
// UTF-8 "café.ies", another file's name). A name that holds one of these marks itself keeps it
// as marked bytes. A path typed or chosen in a window is UTF-8.
QString PathToQString(std::string_view path);
std::string PathFromQString(const QString& path);

}  // namespace platform
