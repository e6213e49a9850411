#include "assistant.h"

#include "balloon.h"
#include "characterwindow.h"

#include <QBitmap>

namespace
{

// More waiting animations than this are dropped: a caller in a loop must not
// make the queue grow without end.
constexpr int MaxQueued = 16;
// The size the balloon assumes for a character that is not loaded.
constexpr int DefaultSide = 128;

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
    const actorfile::Status status = actorfile::read(path, actor.get());
    stop();
    m_window->hide();
    m_visible = false;
    m_masks.clear();
    m_idleFrames.clear();
    m_shownFrame = -1;
    if (status != actorfile::Status::Ok) {
        m_actor.reset();
        m_libraryPath.clear();
        if (error)
            *error = actorfile::failureMessage(path, status);
        return false;
    }
    m_actor = std::move(actor);
    m_libraryPath = path;
    m_window->setFixedSize(m_actor->width, m_actor->height);
    return true;
}

void Assistant::setVisible(bool visible)
{
    if (visible == m_visible || (visible && !m_actor))
        return;
    m_visible = visible;
    m_queue.clear();
    if (visible) {
        m_window->move(m_stageLeft, m_stageTop);
        const bool animate = !m_fastShowHide && m_actor->showAnimation >= 0;
        if (animate)
            start(m_actor->showAnimation, Phase::Showing);
        else
            startIdle();
        m_window->show();
        return;
    }
    if (!m_fastShowHide && m_actor->hideAnimation >= 0 && m_window->isVisible()) {
        start(m_actor->hideAnimation, Phase::Hiding);
        return;
    }
    stop();
    m_window->hide();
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
    if (!m_visible || !m_actor || kind <= 0 || m_phase == Phase::Hiding)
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
    const int animation = candidates[pick];
    if (m_phase == Phase::Idle || m_phase == Phase::None)
        start(animation, Phase::Playing);
    else if (m_queue.size() < MaxQueued)
        m_queue.append(animation);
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

void Assistant::start(int animation, Phase phase)
{
    m_phase = phase;
    m_current = animation;
    m_step = 0;
    const ActorAnimation& a = m_actor->animations[animation];
    Q_EMIT animationStarted(a.name, a.kind);
    showStep();
}

void Assistant::startIdle()
{
    if (m_actor->idleAnimation >= 0) {
        start(m_actor->idleAnimation, Phase::Idle);
        return;
    }
    // Without an idle animation the character rests on the last frame shown,
    // or on the first frame of the library.
    m_timer.stop();
    m_phase = Phase::Idle;
    m_current = -1;
    if (m_shownFrame < 0)
        showFrame(0);
}

void Assistant::showStep()
{
    const ActorStep& step = m_actor->animations[m_current].steps[m_step];
    showFrame(step.frame);
    m_timer.start(step.durationMs);
}

void Assistant::advance()
{
    if (!m_actor || m_current < 0)
        return;
    ++m_step;
    if (m_step < m_actor->animations[m_current].steps.size()) {
        showStep();
        return;
    }
    finishAnimation();
}

void Assistant::finishAnimation()
{
    if (m_phase == Phase::Hiding) {
        stop();
        m_window->hide();
        return;
    }
    if (!m_queue.isEmpty()) {
        start(m_queue.takeFirst(), Phase::Playing);
        return;
    }
    startIdle();
}

void Assistant::showFrame(int frame)
{
    if (frame == m_shownFrame)
        return;
    // The idle animation's few frames come round again and again: they are
    // decoded once and kept; all others are decoded when shown.
    QImage image = m_idleFrames.value(frame);
    if (image.isNull()) {
        image = actorfile::decodeFrame(m_actor->frames[frame], m_actor->width, m_actor->height);
        // A frame whose picture data is damaged past its checksums leaves the
        // picture shown before it in place.
        if (image.isNull())
            return;
        if (m_phase == Phase::Idle)
            m_idleFrames.insert(frame, image);
    }
    auto mask = m_masks.find(frame);
    if (mask == m_masks.end())
        mask = m_masks.insert(frame, QRegion(QBitmap::fromImage(image.createAlphaMask())));
    m_window->setFrame(image, *mask);
    m_shownFrame = frame;
}

void Assistant::stop()
{
    m_timer.stop();
    m_queue.clear();
    m_phase = Phase::None;
    m_current = -1;
}
