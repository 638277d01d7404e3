#pragma once
// Windows metafiles (*.wmf, placeable or not), drawn by libwmf into a picture that Qt can show.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform::Metafile {

// The bytes begin as a metafile does: the placeable key, or a standard header (type 1 or 2,
// header size 9 words, version 0x0100 or 0x0300).
bool IsMetafile(const QByteArray& bytes);
// The size in pixels the metafile is drawn at on the screen; false when it cannot be read.
bool ReadSize(const QByteArray& bytes, QSize& size);
// Draws the metafile on white; a null picture (with the reason in error) when it cannot be read
// or its picture would take more than maxBytes (width × height × 4).
QImage Render(const QByteArray& bytes, qint64 maxBytes, QString* error = nullptr);

}  // namespace platform::Metafile
