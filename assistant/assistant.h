#pragma once

#include "actorfile.h"
#include "animationrandom.h"
#include "animationscheduler.h"
#include "framecache.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>

class Balloon;
class CharacterWindow;

// An animated character in a window of its own, read from an actor library
// file, with a modal speech balloon. The component knows nothing of the
// program using it: it is told where to stand and what to play.
class Assistant : public QObject
{
    Q_OBJECT

public:
    // Settings of one kind of balloon.
    struct BalloonSettings {
        QString Title;
    };

    explicit Assistant(QObject* parent = nullptr);
    ~Assistant() override;

    // Loads the character from an actor library file. On failure the text for
    // the user is put into `error` (the full path, a line break, the reason),
    // the character is dropped and hidden, and false is returned.
    bool setActorLibrary(const QString& path, QString* error = nullptr);
    // The file the character was loaded from; empty while none is loaded.
    QString ActorLibrary() const { return m_libraryPath; }
    bool hasCharacter() const { return m_actor != nullptr; }
    const Actor* actor() const { return m_actor.get(); }

    // Shows or hides the character. It can only be shown once a library is loaded.
    void setVisible(bool visible);
    bool Visible() const { return m_visible; }

    // Shows and hides at once, without the library's showing and hiding animations.
    void setFastShowHide(bool fast) { m_fastShowHide = fast; }
    bool FastShowHide() const { return m_fastShowHide; }

    // Puts the character's top-left corner at a screen point. Nothing happens
    // when it stands there already; an open balloon is placed anew.
    void moveStage(int left, int top);
    int StageLeft() const { return m_stageLeft; }
    int StageTop() const { return m_stageTop; }
    // The screen rectangle the character stands in, or would stand in.
    QRect stageRect() const;

    BalloonSettings MsgDlg;
    BalloonSettings HintDlg;

    // Queues one of the library's animations of `kind`, chosen at random, and
    // returns at once. Nothing is queued while the character is hidden, or for
    // a kind the library does not have.
    void Play(int kind);

    // Shows `text` in the message balloon beside the character and returns
    // when it has been dismissed. Animations go on meanwhile.
    void MessageDlg(const QString& text);

    // The open message balloon, or null.
    Balloon* balloon() const;
    // The character's window; it exists whether or not it is shown.
    CharacterWindow* characterWindow() const { return m_window.get(); }
    // Index of the animation playing now, or -1; and how many wait after it.
    int currentAnimation() const { return m_scheduler.currentAnimation(); }
    int queuedAnimations() const { return m_scheduler.queued(); }
    // The decoded frames and masks kept for showing again.
    const FrameCache& frameCache() const { return m_frames; }

    // The source of the random choice among a kind's animations; not owned.
    // Null restores the system's generator.
    void setRandomSource(AnimationRandom* random);

    // Replaces every message balloon by a function, for tests of the code
    // that uses the component; an empty function restores the balloon.
    using MessageHook = std::function<void(const QString& title, const QString& text)>;
    static void setMessageHook(MessageHook hook);

Q_SIGNALS:
    // An animation began to play: named as in the library, with its kind.
    void animationStarted(const QString& name, int kind);
    // The balloon is shown and about to wait for the child.
    void balloonOpened(Balloon* balloon);

private:
    void advance();
    // Emits the animations begun, shows the frame due and sets the timer for the next.
    void apply(const AnimationScheduler::Changes& changes);
    void showFrame(int frame);

    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<CharacterWindow> m_window;
    QString m_libraryPath;
    bool m_visible = false;
    bool m_fastShowHide = false;
    int m_stageLeft = 0;
    int m_stageTop = 0;

    SystemAnimationRandom m_systemRandom;
    AnimationRandom* m_random = &m_systemRandom;
    AnimationScheduler m_scheduler;
    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_shownFrame = -1;
    // When the frame on screen was put there (the clock's milliseconds).
    qint64 m_frameShownAt = -(qint64(1) << 40);
    FrameCache m_frames;
    QPointer<Balloon> m_balloon;
};
