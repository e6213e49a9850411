#pragma once

#include <QObject>
#include <QString>

// What the assistant speaks through: one text at a time, a new one cutting the
// last one short. The game's speaker runs on the system's speech engine;
// tests use one that records what was said.
class Speaker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts speaking `text`, stopping whatever is being spoken. Returns at once.
    virtual void say(const QString& text) = 0;
    // Stops speaking at once; nothing happens when silent.
    virtual void stop() = 0;

Q_SIGNALS:
    // Sound began (true) or ended (false).
    void speakingChanged(bool speaking);
};
