#pragma once

#include "assistant.h"
#include "balloon.h"

#include <QObject>

#include <functional>
#include <memory>

// Runs `answer` on the next balloon the assistant opens, inside the balloon's own
// event loop (while it waits for the child), once. The connection is returned so
// that a caller can drop it when no balloon came.
inline std::shared_ptr<QMetaObject::Connection> answerNextBalloon(
    Assistant& assistant, QObject* context, std::function<void(Balloon*)> answer)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&assistant, &Assistant::balloonOpened, context, [connection, answer](Balloon* b) {
        QObject::disconnect(*connection);
        answer(b);
    });
    return connection;
}
