#pragma once

#include "speaker.h"

#include <QStringList>

// A speaker that records what it is asked, in order: "say: <text>" and "stop".
// Speaking is reported as the real one does, from say() until stop().
class FakeSpeaker final : public Speaker
{
public:
    QStringList log;
    bool speaking = false;

    void say(const QString& text) override
    {
        log.append(QStringLiteral("say: ") + text);
        setSpeaking(true);
    }
    void stop() override
    {
        log.append(QStringLiteral("stop"));
        setSpeaking(false);
    }
    // The sound of the last text ran out by itself.
    void finish() { setSpeaking(false); }

private:
    void setSpeaking(bool on)
    {
        if (on == speaking)
            return;
        speaking = on;
        Q_EMIT speakingChanged(on);
    }
};
