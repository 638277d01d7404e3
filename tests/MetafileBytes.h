#pragma once
// A Windows metafile written byte by byte from the format: a placeable header for a picture of
// 200 x 100 units at 96 units an inch (200 x 100 pixels on the screen), then a standard metafile
// that fills the picture white and then its left half red, without outlines.
#include <QByteArray>
#include <QtEndian>
#include <initializer_list>

inline QByteArray MetafileBytes() {
  QByteArray out;
  auto word = [&out](int v) {
    const quint16 w = quint16(v);
    out.append(char(w & 0xff)).append(char(w >> 8));
  };
  auto dword = [&](quint32 v) {
    word(int(v & 0xffff));
    word(int(v >> 16));
  };
  // Placeable header: key, handle, bounds (left, top, right, bottom), units an inch, reserved,
  // and the check sum, the XOR of the ten words before it.
  dword(0x9AC6CDD7u);
  for (int v : {0, 0, 0, 200, 100, 96}) word(v);
  dword(0);
  quint16 sum = 0;
  for (int i = 0; i < 20; i += 2) sum ^= qFromLittleEndian<quint16>(out.constData() + i);
  word(sum);
  // Records: size in words, function, parameters (in the format's reversed order).
  QByteArray records;
  auto record = [&records](int function, std::initializer_list<int> params) {
    QByteArray r;
    const quint32 size = 3 + quint32(params.size());
    for (int i = 0; i < 4; ++i) r.append(char((size >> (8 * i)) & 0xff));
    r.append(char(function & 0xff)).append(char((function >> 8) & 0xff));
    for (int p : params) r.append(char(quint16(p) & 0xff)).append(char(quint16(p) >> 8));
    records += r;
  };
  record(0x020B, {0, 0});                 // SETWINDOWORG y, x
  record(0x020C, {100, 200});             // SETWINDOWEXT height, width
  record(0x02FA, {5, 0, 0, 0, 0});        // CREATEPENINDIRECT: PS_NULL, width 0, colour 0
  record(0x012D, {0});                    // SELECTOBJECT the pen
  record(0x02FC, {0, 0xFFFF, 0x00FF, 0});  // CREATEBRUSHINDIRECT: solid, white (0x00FFFFFF), hatch
  record(0x012D, {1});                    // SELECTOBJECT the white brush
  record(0x041B, {100, 200, 0, 0});       // RECTANGLE bottom, right, top, left: the whole picture
  record(0x02FC, {0, 0x00FF, 0, 0});      // CREATEBRUSHINDIRECT: solid, red (0x000000FF), hatch
  record(0x012D, {2});                    // SELECTOBJECT the red brush
  record(0x041B, {100, 100, 0, 0});       // RECTANGLE: the left half
  record(0x0000, {});                     // EOF
  // Standard header: type 1 (memory), 9 words, version 0x0300, size in words, three objects, the
  // largest record in words, no parameters.
  const quint32 words = 9 + quint32(records.size() / 2);
  word(1);
  word(9);
  word(0x0300);
  dword(words);
  word(3);
  dword(8);
  word(0);
  return out + records;
}
