#include "assistant.h"

#include "balloon.h"
#include "characterwindow.h"
#include "outline.h"
#include "placement.h"
#include "texts.h"

#include <QAction>
#include <QBitmap>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <system_error>
#include <utility>

namespace
{

// The size the balloon assumes for a character that is not loaded.
constexpr int DefaultSide = 128;

// The shortest time a frame stays on screen, whatever the library's steps say:
// at most 25 frames a second are decoded and shown.
constexpr qint64 MinFrameMs = 40;

}

Assistant::Assistant(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<CharacterWindow>())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &Assistant::advance);

    m_menu = std::make_unique<QMenu>();
    m_hintAction = m_menu->addAction(texts::hintMenuItem());
    m_speechAction = m_menu->addAction(texts::speechMenuItem());
    m_speechAction->setCheckable(true);
    connect(m_hintAction, &QAction::triggered, this, &Assistant::showHint);
    connect(m_speechAction, &QAction::toggled, this, &Assistant::setSpeechOn);
    updateMenu();
    connect(m_window.get(), &CharacterWindow::menuRequested, this, &Assistant::popUpMenu);
    connect(m_window.get(), &CharacterWindow::devicePixelRatioChanged, this, &Assistant::ratioChanged);
}

Assistant::~Assistant()
{
    if (m_balloon)
        m_balloon->reject();
    delete m_hintBalloon;
    if (m_speaker) {
        disconnect(m_speaker, nullptr, this, nullptr);
        m_speaker->stop();
    }
}

Assistant::LibraryRead Assistant::readLibrary(
    const QString& path, actorfile::Pictures pictures, actorfile::FirstFrames firstFrames)
{
    LibraryRead read;
    read.path = path;
    read.pictures = pictures;
    auto actor = std::make_unique<Actor>();
    read.status = actorfile::read(path, actor.get(), pictures, firstFrames);
    if (read.status == actorfile::Status::Ok) {
        read.actor = std::move(actor);
        read.firstFramesUnchecked = firstFrames == actorfile::FirstFrames::Later;
    }
    return read;
}

bool Assistant::anyDenseScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](QScreen* s) { return s->devicePixelRatio() > 1.0; });
}

void Assistant::finishReading(LibraryRead& read)
{
    if (!read.firstFramesUnchecked)
        return;
    read.firstFramesUnchecked = false;
    if (read.status == actorfile::Status::Ok && read.actor
        && actorfile::checkFirstFrames(*read.actor) != actorfile::Status::Ok) {
        read.status = actorfile::Status::Invalid;
        read.actor.reset();
    }
}

bool Assistant::setActorLibrary(const QString& path, QString* error)
{
    // The pictures at twice the size are read only where a screen can show them.
    return setActorLibrary(
        readLibrary(path, anyDenseScreen() ? actorfile::Pictures::All : actorfile::Pictures::Base), error);
}

bool Assistant::setActorLibrary(LibraryRead read, QString* error)
{
    finishReading(read);
    m_scheduler.setActor(nullptr);
    m_timer.stop();
    // A thread still reading the last library's pictures is waited for.
    m_largerPictures = {};
    m_triedLargerPictures = false;
    m_window->hide();
    m_visible = false;
    m_frames.clear();
    m_shownFrame = -1;
    m_heldFrame = -1;
    if (read.status != actorfile::Status::Ok || !read.actor) {
        m_actor.reset();
        m_libraryPath.clear();
        if (error)
            *error = actorfile::failureMessage(
                read.path, read.status == actorfile::Status::Ok ? actorfile::Status::Invalid : read.status);
        return false;
    }
    m_actor = std::move(read.actor);
    m_scheduler.setActor(m_actor.get());
    m_libraryPath = read.path;
    m_window->setFixedSize(m_actor->width, m_actor->height);
    if (read.pictures == actorfile::Pictures::Base && anyDenseScreen())
        startReadingLargerPictures();
    return true;
}

void Assistant::setVisible(bool visible)
{
    if (visible == m_visible || (visible && !m_actor))
        return;
    m_visible = visible;
    if (visible) {
        m_window->move(m_stageLeft, m_stageTop);
        apply(m_scheduler.show(m_clock.elapsed(), !m_fastShowHide));
        if (!m_windowHeld)
            m_window->show();
        return;
    }
    apply(m_scheduler.hide(m_clock.elapsed(), !m_fastShowHide && m_window->isVisible()));
}

void Assistant::releaseWindow()
{
    if (!m_windowHeld)
        return;
    m_windowHeld = false;
    const int frame = std::exchange(m_heldFrame, -1);
    if (!m_visible)
        return;
    // The frame due now gives the window its picture and shape before it shows.
    if (frame >= 0)
        showFrame(frame);
    m_window->show();
}

void Assistant::moveStage(int left, int top)
{
    if (left == m_stageLeft && top == m_stageTop)
        return;
    m_stageLeft = left;
    m_stageTop = top;
    m_window->move(left, top);
    if (m_balloon)
        m_balloon->placeBeside(stageRect());
    if (m_hintBalloon)
        m_hintBalloon->placeBeside(stageRect());
}

QRect Assistant::stageRect() const
{
    if (m_actor)
        return QRect(m_stageLeft, m_stageTop, m_actor->width, m_actor->height);
    return QRect(m_stageLeft, m_stageTop, DefaultSide, DefaultSide);
}

void Assistant::Play(AnimationKind kind)
{
    if (!m_visible || !m_actor || static_cast<int>(kind) <= 0
        || m_scheduler.phase() == AnimationScheduler::Phase::Hiding)
        return;
    const int pick = pickOfKind(kind);
    if (pick >= 0)
        apply(m_scheduler.play(pick, m_clock.elapsed()));
}

int Assistant::pickOfKind(AnimationKind kind)
{
    QList<int> candidates;
    for (int i = 0; i < m_actor->animations.size(); ++i) {
        if (m_actor->animations[i].kind == static_cast<int>(kind))
            candidates.append(i);
    }
    if (candidates.isEmpty())
        return -1;
    const int last = static_cast<int>(candidates.size()) - 1;
    return candidates[std::clamp(m_random->random(last + 1), 0, last)];
}

void Assistant::MessageDlg(const Phrase& text)
{
    // One balloon at a time: the message replaces the hint.
    closeHint();
    const int said = say(text);
    const QPointer<Assistant> self(this);
    Balloon balloon(MsgDlg.Title, text.written);
    balloon.placeBeside(stageRect());
    QPointer<Balloon> outer = m_balloon;
    m_balloon = &balloon;
    // Announced from inside the balloon's own event loop, so that whoever
    // listens may already dismiss it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_balloon)
                Q_EMIT balloonOpened(m_balloon);
        },
        Qt::QueuedConnection);
    balloon.exec();
    if (self) {
        m_balloon = outer;
        stopSaying(said);
    }
}

Balloon* Assistant::balloon() const
{
    return m_balloon;
}

void Assistant::setSpeaker(Speaker* speaker)
{
    if (speaker == m_speaker)
        return;
    if (m_speaker) {
        disconnect(m_speaker, nullptr, this, nullptr);
        m_speaker->stop();
    }
    m_speaker = speaker;
    if (m_speaker)
        connect(m_speaker, &Speaker::speakingChanged, this, &Assistant::speakingChanged);
    speakingChanged(false);
    updateMenu();
    // A balloon shown before the speaker came is heard as soon as it can be.
    if (m_speaker && m_speechOn && !m_standing.isEmpty())
        m_speaker->say(m_standing.spoken);
}

void Assistant::setSpeechOn(bool on)
{
    if (on == m_speechOn)
        return;
    m_speechOn = on;
    if (!on && m_speaker)
        m_speaker->stop();
    updateMenu();
}

int Assistant::say(const Phrase& text)
{
    ++m_said;
    m_standing = text;
    if (m_speaker && m_speechOn)
        m_speaker->say(text.spoken);
    return m_said;
}

int Assistant::sayAloud(const Phrase& text)
{
    return say(text);
}

void Assistant::stopSaying(int token)
{
    if (token != m_said)
        return;
    m_standing = Phrase();
    if (m_speaker && m_speechOn)
        m_speaker->stop();
}

void Assistant::speakingChanged(bool speaking)
{
    if (speaking == m_speaking)
        return;
    m_speaking = speaking;
    if (!m_actor)
        return;
    // Talking takes the place of resting while the sound goes on; an
    // animation asked for by kind plays on first.
    const int talking = speaking && m_visible ? pickOfKind(AnimationKind::Talking) : -1;
    apply(m_scheduler.setResting(talking, m_clock.elapsed()));
}

void Assistant::setHint(const Phrase& text)
{
    m_hint = text;
    if (text.isEmpty())
        closeHint();
    updateMenu();
}

void Assistant::showHint()
{
    if (m_hint.isEmpty())
        return;
    showHintBalloon(m_hint);
}

void Assistant::showTip(const Phrase& tip)
{
    if (tip.isEmpty())
        return;
    showHintBalloon(tip);
}

void Assistant::showHintBalloon(const Phrase& text)
{
    closeHint();
    auto* balloon = new Balloon(HintDlg.Title, text.written, nullptr, Balloon::Kind::Hint);
    balloon->placeBeside(stageRect());
    m_hintBalloon = balloon;
    const int said = say(text);
    connect(balloon, &QDialog::finished, this, [this, balloon, said] {
        if (m_hintBalloon == balloon)
            m_hintBalloon = nullptr;
        balloon->deleteLater();
        stopSaying(said);
    });
    balloon->show();
    Q_EMIT hintOpened(balloon);
}

void Assistant::closeHint()
{
    if (m_hintBalloon)
        m_hintBalloon->reject();
}

Balloon* Assistant::hintBalloon() const
{
    return m_hintBalloon;
}

void Assistant::updateMenu()
{
    m_hintAction->setEnabled(!m_hint.isEmpty());
    const QSignalBlocker quiet(m_speechAction);
    m_speechAction->setEnabled(m_speaker != nullptr);
    m_speechAction->setChecked(m_speaker != nullptr && m_speechOn);
}

void Assistant::popUpMenu(const QPoint& globalPos)
{
    updateMenu();
    m_menu->popup(globalPos);
    // Qt keeps the menu on the screen in logical pixels; at a ratio such as 1.5
    // its device pixels can still reach one past the edge.
    if (QScreen* screen = m_menu->screen()) {
        const QRect placed = m_menu->geometry();
        const QPoint at = windowing::insideOnDevice(
            placed.topLeft(), placed.size(), screen->geometry(), screen->devicePixelRatio());
        if (at != placed.topLeft())
            m_menu->move(at);
    }
}

void Assistant::setRandomSource(AnimationRandom* random)
{
    m_random = random ? random : &m_systemRandom;
}

void Assistant::advance()
{
    apply(m_scheduler.advance(m_clock.elapsed()));
}

void Assistant::apply(const AnimationScheduler::Changes& changes)
{
    const QPointer<Assistant> self(this);
    const Actor* actor = m_actor.get();
    for (int index : changes.started) {
        const ActorAnimation& a = actor->animations[index];
        Q_EMIT animationStarted(a.name, a.kind);
        // A listener may have replaced the character, or dropped the component.
        if (!self || m_actor.get() != actor)
            return;
    }
    if (changes.hidden) {
        m_timer.stop();
        m_window->hide();
        return;
    }
    const int frame = m_scheduler.frame();
    if (frame >= 0)
        showFrame(frame);
    else if (m_shownFrame < 0 && m_scheduler.phase() == AnimationScheduler::Phase::Idle)
        showFrame(0); // resting with no idle animation and nothing shown yet: the library's first frame
    // The next frame is due at a time counted from its animation's start, so
    // the time spent decoding and showing this one is not added to it.
    const qint64 due = m_scheduler.due();
    if (due < 0)
        m_timer.stop();
    else
        m_timer.start(static_cast<int>(std::clamp<qint64>(
            frameWait(due, m_clock.elapsed(), m_frameShownAt, MinFrameMs), 0, actorfile::MaxStepMs)));
}

void Assistant::showFrame(int frame)
{
    // While the window is held nothing of it is made yet (not even the native
    // window its shape goes to): the frame waits for the release.
    if (m_windowHeld) {
        m_heldFrame = frame;
        return;
    }
    // The pictures fit the screen the window is on; on another ratio they are made anew.
    const qreal ratio = m_window->devicePixelRatioF();
    if (ratio != m_frameRatio) {
        m_frames.clear();
        m_frameRatio = ratio;
        m_shownFrame = -1;
    }
    // A frame whose picture data is damaged past its checksums leaves the picture
    // shown before it in place; it is not decoded again.
    if (frame == m_shownFrame || m_frames.failed(frame))
        return;
    const FrameCache::Entry* entry = m_frames.find(frame);
    if (!entry) {
        const QImage image = pictureOf(frame, ratio);
        if (image.isNull()) {
            m_frames.markFailed(frame);
            return;
        }
        // The mask is taken from the picture's own pixels, the device's on a dense
        // screen, in few enough rectangles for the window system to take it.
        entry = &m_frames.insert(frame, image, outline::bounded(QRegion(QBitmap::fromImage(image.createAlphaMask()))));
    }
    m_window->setFrame(entry->image, entry->mask);
    m_shownFrame = frame;
    m_frameShownAt = m_clock.elapsed();
}

QImage Assistant::pictureOf(int frame, qreal ratio)
{
    const int width = m_actor->width;
    const int height = m_actor->height;
    const QSize device(qRound(width * ratio), qRound(height * ratio));
    QImage image;
    if (ratio > 1 && hasLargerPictures()) {
        image = actorfile::decodeFrame(actorfile::picture(*m_actor, frame, true), 2 * width, 2 * height);
        if (!image.isNull() && image.size() != device)
            image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull()) {
        image = actorfile::decodeFrame(actorfile::picture(*m_actor, frame, false), width, height);
        // A library without larger pictures: the frame enlarged smoothly, so
        // that the outline still follows it at the device's resolution.
        if (!image.isNull() && ratio != 1)
            image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (!image.isNull())
        image.setDevicePixelRatio(ratio);
    return image;
}

bool Assistant::hasLargerPictures()
{
    if (m_actor->hasLargerPictures())
        return true;
    // Read without them (no screen was dense then): they are read and checked
    // now, from the file the character keeps open. Damaged, they are left out.
    startReadingLargerPictures();
    if (m_largerPictures.valid())
        m_actor->frameSpans2x = m_largerPictures.get();
    return m_actor->hasLargerPictures();
}

void Assistant::startReadingLargerPictures()
{
    if (!m_actor->libraryHas2x || m_actor->hasLargerPictures() || m_triedLargerPictures)
        return;
    m_triedLargerPictures = true;
    // The standard library throws when it cannot start the thread; the larger
    // pictures then stay unread, and the frames are enlarged instead.
    try {
        m_largerPictures = std::async(std::launch::async, [actor = *m_actor] {
            QVector<PictureSpan> spans;
            actorfile::readLargerPictures(actor, &spans);
            return spans;
        });
    } catch (const std::system_error&) {
        m_largerPictures = {};
    }
}

void Assistant::ratioChanged()
{
    const int frame = m_shownFrame;
    m_frames.clear();
    m_shownFrame = -1;
    if (m_actor && frame >= 0)
        showFrame(frame);
}
