#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

// Runs `job` once `window` has been painted for the first time: for what the
// first paint need not wait for. The job is posted at low priority, so what the
// paint itself queued (the frog's window goes on screen after the menu's) comes
// first. The object belongs to the window and goes once the job has run.
class AfterFirstPaint final : public QObject
{
public:
    AfterFirstPaint(QWidget& window, std::function<void()> job)
        : QObject(&window)
        , m_job(std::move(job))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(jobEvent()), Qt::LowEventPriority);
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != jobEvent())
            return QObject::event(event);
        m_job();
        deleteLater();
        return true;
    }

private:
    static QEvent::Type jobEvent()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    std::function<void()> m_job;
};
