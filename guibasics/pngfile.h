#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The game's one way of reading PNG pictures, with Qt's own PNG reader only.
// Asked for a picture by its name alone, Qt would find its format by letting
// every image plugin installed look at the content, loading each of them: a
// few milliseconds, and libraries loaded on whatever thread is reading.

// Reads a PNG picture from a file or a resource. A null image when it does not
// read; `error` then says why.
QImage readPng(const QString& path, QString* error = nullptr);

// Decodes a PNG picture held in memory (bytes that came from outside). With
// `size` given, a picture whose header names another size is refused before
// anything is decoded, so the bytes cannot make the reader allocate more than
// that. A null image for bytes that are no PNG, or one that does not decode.
QImage decodePng(const QByteArray& png, QSize size = QSize());
