#pragma once

#include <QMetaType>
#include <QString>

#include <utility>

// Something the child reads and hears: the written form, shown exactly as it is,
// and the spoken form, given to the speech engine. The spoken form says the same
// in words the engine reads right: letters and numbers as words, no quotation
// marks, stresses marked where the engine would put them wrong.
struct Phrase {
    QString written;
    QString spoken;

    Phrase() = default;
    Phrase(QString writtenForm, QString spokenForm)
        : written(std::move(writtenForm))
        , spoken(std::move(spokenForm))
    {
    }

    bool isEmpty() const { return written.isEmpty() && spoken.isEmpty(); }

    // Appends a phrase: the written forms are joined as they are (each carries
    // its own spacing), the spoken ones with one space between them.
    Phrase& operator+=(const Phrase& next);
};

Phrase operator+(Phrase first, const Phrase& next);
bool operator==(const Phrase& a, const Phrase& b);
bool operator!=(const Phrase& a, const Phrase& b);

// Phrases go into test data tables and queued calls.
Q_DECLARE_METATYPE(Phrase)
