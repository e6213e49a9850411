#include "assistant.h"

#include "balloon.h"
#include "characterwindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace
{

// The size the balloon assumes for a character that is not loaded.
constexpr int DefaultSide = 128;

bool anyDenseScreen()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [](QScreen* s) { return s->devicePixelRatio() > 1.0; });
}

// The shortest time a frame stays on screen, whatever the library's steps say:
// at most 25 frames a second are decoded and shown.
constexpr qint64 MinFrameMs = 40;

Assistant::MessageHook& messageHook()
{
    static Assistant::MessageHook hook;
    return hook;
}

}

Assistant::Assistant(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<CharacterWindow>())
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &Assistant::advance);
}

Assistant::~Assistant()
{
    if (m_balloon)
        m_balloon->reject();
}

bool Assistant::setActorLibrary(const QString& path, QString* error)
{
    auto actor = std::make_unique<Actor>();
    // The pictures at twice the size are read only where a screen can show them.
    const actorfile::Status status
        = actorfile::read(path, actor.get(), anyDenseScreen() ? actorfile::Pictures::All : actorfile::Pictures::Base);
    m_scheduler.setActor(nullptr);
    m_timer.stop();
    m_window->hide();
    m_visible = false;
    m_frames.clear();
    m_shownFrame = -1;
    if (status != actorfile::Status::Ok) {
        m_actor.reset();
        m_libraryPath.clear();
        if (error)
            *error = actorfile::failureMessage(path, status);
        return false;
    }
    m_actor = std::move(actor);
    m_scheduler.setActor(m_actor.get());
    m_libraryPath = path;
    m_window->setFixedSize(m_actor->width, m_actor->height);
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
        m_window->show();
        return;
    }
    apply(m_scheduler.hide(m_clock.elapsed(), !m_fastShowHide && m_window->isVisible()));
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
}

QRect Assistant::stageRect() const
{
    if (m_actor)
        return QRect(m_stageLeft, m_stageTop, m_actor->width, m_actor->height);
    return QRect(m_stageLeft, m_stageTop, DefaultSide, DefaultSide);
}

void Assistant::Play(int kind)
{
    if (!m_visible || !m_actor || kind <= 0 || m_scheduler.phase() == AnimationScheduler::Phase::Hiding)
        return;
    QList<int> candidates;
    for (int i = 0; i < m_actor->animations.size(); ++i) {
        if (m_actor->animations[i].kind == kind)
            candidates.append(i);
    }
    if (candidates.isEmpty())
        return;
    const int pick
        = std::clamp(m_random->random(static_cast<int>(candidates.size())), 0, static_cast<int>(candidates.size()) - 1);
    apply(m_scheduler.play(candidates[pick], m_clock.elapsed()));
}

void Assistant::MessageDlg(const QString& text)
{
    if (messageHook()) {
        messageHook()(MsgDlg.Title, text);
        return;
    }
    Balloon balloon(MsgDlg.Title, text);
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
    const QPointer<Assistant> self(this);
    balloon.exec();
    if (self)
        m_balloon = outer;
}

Balloon* Assistant::balloon() const
{
    return m_balloon;
}

void Assistant::setRandomSource(AnimationRandom* random)
{
    m_random = random ? random : &m_systemRandom;
}

void Assistant::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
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
    // A frame whose picture data is damaged past its checksums leaves the picture
    // shown before it in place; it is not decoded again.
    if (frame == m_shownFrame || m_frames.failed(frame))
        return;
    const FrameCache::Entry* entry = m_frames.find(frame);
    if (!entry) {
        const QImage image = actorfile::decodeFrame(m_actor->frames[frame], m_actor->width, m_actor->height);
        if (image.isNull()) {
            m_frames.markFailed(frame);
            return;
        }
        entry = &m_frames.insert(frame, image, QRegion(QBitmap::fromImage(image.createAlphaMask())));
    }
    m_window->setFrame(entry->image, entry->mask);
    m_shownFrame = frame;
    m_frameShownAt = m_clock.elapsed();
}
