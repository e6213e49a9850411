#pragma once

#include <QImage>
#include <QString>

// Reads a PNG picture (a file or a resource) with Qt's own PNG reader only.
// Asked for a picture by its name alone, Qt would find its format by letting
// every image plugin installed look at the content, loading each of them: a
// few milliseconds, and libraries loaded on whatever thread is reading.
// A null image when it does not read; `error` then says why.
QImage readPng(const QString& path, QString* error = nullptr);
