#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Reads the Windows bitmap files the game uses (the menu background).
// The header is checked against the file's real length before any pixel
// memory is allocated, so a damaged or hostile file can neither crash the
// reader nor make it allocate more than the limits below.
namespace bitmapfile
{

// The largest picture accepted in either direction, and in area. The menu
// shows only its top-left 399 x 300 pixels; anything far beyond is refused.
constexpr int MaxSide = 4096;
constexpr qint64 MaxPixels = qint64(4096) * 4096;
// The part of a picture that is kept: its top-left ShownWidth x ShownHeight
// pixels, the part the menu shows. A larger picture is cut to it as it is read,
// before its pixels are converted: only the rows kept are read from the file,
// and compressed pixels outside it are never stored.
constexpr int ShownWidth = 399;
constexpr int ShownHeight = 300;

struct Result {
    QImage image; // null for an empty file or after a failure
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Decodes the bytes of a bitmap file. An empty input is no failure: it gives
// an empty picture.
Result decode(const QByteArray& bytes);

// The bytes of a file as read() reads them, before decoding; a failure to read
// them, or headers beyond the limits, is in `error` with read()'s message.
struct Loaded {
    QByteArray bytes;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads the file at path as read() does, without decoding it. Decoding asks
// Qt's image plugins, which no other thread may do while the application
// object is being made; reading needs nothing of Qt's set-up.
Loaded load(const QString& path);
// Decodes what load() read, or gives its failure.
Result decode(const Loaded& loaded);

// Reads and decodes the file at path. Only a regular file is opened (a FIFO or
// a device could block or never end); anything else is refused before opening.
// A failure to open or read is "Cannot open file "<path>". <reason>", where the
// reason is the system's text for the error met (without its final period) or
// "It is not a regular file".
Result read(const QString& path);

// The message of a failed open, for the file at path and the error number.
QString cannotOpenMessage(const QString& path, int errorNumber);

// The working folder the process really has, or an empty string with the
// reason in *error when it has none (the folder was deleted or cannot be reached).
QString workingFolder(QString* error);

// Reads the file name in the process's working folder; with no working folder
// the message is "Cannot open file "<name>". The working folder <reason>".
Result readInWorkingFolder(const QString& name);

}
