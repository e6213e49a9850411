#pragma once

#include "actorfile.h"
#include "animationrandom.h"
#include "animationscheduler.h"
#include "framecache.h"
#include "phrase.h"
#include "speaker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <future>
#include <memory>

class Balloon;
class CharacterWindow;
class QAction;
class QMenu;

// The kinds of animation the program asks the character for. The values are
// the kinds the actor library file gives its animations; the animations that
// play by their role (showing, hiding, resting) have kind 0 and are never
// asked for by kind.
enum class AnimationKind : int {
    Success = 6, // after a task solved without a mistake
    Failure = 7, // after a task with mistakes
    Talking = 8, // in a loop while the character speaks
};
Q_DECLARE_METATYPE(AnimationKind)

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

    // An actor library as read from its file, ahead of time and on any thread,
    // for setActorLibrary to take.
    struct LibraryRead {
        QString path;
        actorfile::Pictures pictures = actorfile::Pictures::All;
        actorfile::Status status = actorfile::Status::NotFound;
        std::unique_ptr<Actor> actor; // set when status is Ok
        // Read with actorfile::FirstFrames::Later and not yet finished.
        bool firstFramesUnchecked = false;
    };
    static LibraryRead readLibrary(const QString& path, actorfile::Pictures pictures,
        actorfile::FirstFrames firstFrames = actorfile::FirstFrames::Decode);
    // Checks the first frames of a library read with FirstFrames::Later, which
    // needs the application object; its status is the one a whole read gives.
    static void finishReading(LibraryRead& read);
    // Whether a screen shows more than one device pixel to a point: the
    // character then uses the library's pictures at twice the size. Needs the
    // application object.
    static bool anyDenseScreen();

    // Loads the character from an actor library file. On failure the text for
    // the user is put into `error` (the full path, a line break, the reason),
    // the character is dropped and hidden, and false is returned.
    bool setActorLibrary(const QString& path, QString* error = nullptr);
    // The same with a library read beforehand. Read without its pictures at
    // twice the size, it gets them if a screen is dense: a thread reads and
    // checks them meanwhile, ready before the first frame is shown.
    bool setActorLibrary(LibraryRead read, QString* error = nullptr);
    // The file the character was loaded from; empty while none is loaded.
    QString ActorLibrary() const { return m_libraryPath; }
    bool hasCharacter() const { return m_actor != nullptr; }
    const Actor* actor() const { return m_actor.get(); }

    // Shows or hides the character. It can only be shown once a library is loaded.
    void setVisible(bool visible);
    bool Visible() const { return m_visible; }
    // While held, a shown character plays as usual but its window is neither
    // made nor put on the screen yet; releasing the hold puts it there, with
    // the frame then due, if it is shown.
    void holdWindow() { m_windowHeld = true; }
    void releaseWindow();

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
    void Play(AnimationKind kind);

    // Shows the written form of `text` in the message balloon beside the
    // character, says its spoken form, and returns when it has been dismissed.
    // Animations go on meanwhile.
    void MessageDlg(const Phrase& text);

    // The open message balloon, or null.
    Balloon* balloon() const;
    // The character's window; it exists whether or not it is shown.
    CharacterWindow* characterWindow() const { return m_window.get(); }
    // Index of the animation playing now, or -1; and how many wait after it.
    int currentAnimation() const { return m_scheduler.currentAnimation(); }
    int queuedAnimations() const { return m_scheduler.queued(); }

    // Speech: the speaker is not owned; null (the default) keeps the
    // character silent. Turned off, nothing is spoken and what is being
    // spoken stops at once. It is on at first. A speaker given while a text
    // stands (its balloon or box still open, shown before the speaker was
    // there) says that text at once.
    void setSpeaker(Speaker* speaker);
    Speaker* speaker() const { return m_speaker; }
    void setSpeechOn(bool on);
    bool speechOn() const { return m_speechOn; }
    // Whether the character is speaking now.
    bool isSpeaking() const { return m_speaking; }
    // Speaks a text shown elsewhere (an error box) and stops it when that
    // closes: `stopSaying` stops only if nothing else was said meanwhile.
    int sayAloud(const Phrase& text);
    void stopSaying(int token);

    // The hint the character gives on asking; empty when there is none.
    void setHint(const Phrase& text);
    const Phrase& hint() const { return m_hint; }
    // Shows the hint in the hint balloon beside the character and speaks it;
    // returns at once. The balloon takes no keyboard and closes on a click or
    // by itself. Nothing happens without a hint.
    void showHint();
    // Shows a passing hint the same way, without making it the hint given on
    // asking; returns at once.
    void showTip(const Phrase& tip);
    // Closes the hint balloon if it is open.
    void closeHint();
    // The open hint balloon, or null.
    Balloon* hintBalloon() const;

    // The character's menu (its right-click): «Подсказка» shows the hint,
    // greyed without one; «Говорить вслух» turns speech on and off, greyed
    // without a speaker.
    QMenu* menu() const { return m_menu.get(); }
    QAction* hintAction() const { return m_hintAction; }
    QAction* speechAction() const { return m_speechAction; }

    // The source of the random choice among a kind's animations; not owned.
    // Null restores the system's generator.
    void setRandomSource(AnimationRandom* random);

Q_SIGNALS:
    // An animation began to play: named as in the library, with its kind as
    // the library gives it (an AnimationKind value, or 0 for a role's).
    void animationStarted(const QString& name, int kind);
    // The balloon is shown and about to wait for the child.
    void balloonOpened(Balloon* balloon);
    // The hint balloon is shown.
    void hintOpened(Balloon* balloon);

private:
    void advance();
    // Emits the animations begun, shows the frame due and sets the timer for the next.
    void apply(const AnimationScheduler::Changes& changes);
    void showFrame(int frame);
    int pickOfKind(AnimationKind kind);
    int say(const Phrase& text);
    void showHintBalloon(const Phrase& text);
    void speakingChanged(bool speaking);
    void updateMenu();
    void popUpMenu(const QPoint& globalPos);
    // Frame's picture for a screen of `ratio`, its devicePixelRatio set; null when it does not decode.
    QImage pictureOf(int frame, qreal ratio);
    // Whether the character has its pictures at twice the size, reading them now if need be.
    bool hasLargerPictures();
    // Has a thread read the pictures at twice the size a library left in its file.
    void startReadingLargerPictures();
    void ratioChanged();

    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<CharacterWindow> m_window;
    QString m_libraryPath;
    bool m_visible = false;
    bool m_windowHeld = false;
    // The frame to show when the hold is released; -1 for none.
    int m_heldFrame = -1;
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
    // The device pixel ratio the cached pictures were made for.
    qreal m_frameRatio = 1;
    bool m_triedLargerPictures = false;
    // The larger pictures' places as the thread reads them; none when they are damaged.
    std::future<QVector<PictureSpan>> m_largerPictures;
    QPointer<Balloon> m_balloon;

    QPointer<Speaker> m_speaker;
    bool m_speechOn = true;
    bool m_speaking = false;
    // Counts what was said, so that a closing balloon stops only its own text.
    int m_said = 0;
    // The last text said while whatever shows it still stands; empty once stopped.
    Phrase m_standing;
    Phrase m_hint;
    QPointer<Balloon> m_hintBalloon;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_hintAction = nullptr;
    QAction* m_speechAction = nullptr;
};
