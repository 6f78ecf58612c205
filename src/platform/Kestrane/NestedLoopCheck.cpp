#include "NestedLoopCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QPointer>

Q_LOGGING_CATEGORY(lcNestedLoop, "kr.nestedloop")

namespace {

struct Handler
{
    const char *what = nullptr; // a marked stretch
    int eventType = 0;
    const char *className = nullptr;
    QString objectName;
};

// The handlers being run, innermost last. GUI thread only.
QVector<Handler> &handlers()
{
    static QVector<Handler> stack;
    return stack;
}

QPointer<NestedLoopCheck> &instance()
{
    static QPointer<NestedLoopCheck> check;
    return check;
}

NestedLoopCheck::Listener s_listener = nullptr;

QString describe(const Handler &handler)
{
    if (handler.what)
        return QString::fromLatin1(handler.what);
    const QString type = QString::fromLatin1(
        QMetaEnum::fromType<QEvent::Type>().valueToKey(handler.eventType));
    QString text = QStringLiteral("%1 on %2").arg(type, QString::fromLatin1(handler.className));
    if (!handler.objectName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(handler.objectName);
    return text;
}

} // namespace

NestedLoopCheck::NestedLoopCheck(QObject *parent)
    : QObject(parent)
{
}

void NestedLoopCheck::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || instance())
        return;
    auto *check = new NestedLoopCheck(app);
    instance() = check;
    app->installEventFilter(check);
}

bool NestedLoopCheck::watches(int type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::Close:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::LayoutRequest:
        return true;
    default:
        return false;
    }
}

bool NestedLoopCheck::eventFilter(QObject *receiver, QEvent *event)
{
    // Spontaneous events come from the window system and cannot be sent
    // again as such; the ones a page's own show or tab switch sends are
    // not spontaneous, and those are the ones that nest.
    if (event == m_redelivering || event->spontaneous() || !watches(event->type()) || !receiver->isWidgetType())
        return false;
    // Delivered once more from here, so that the end of the delivery is
    // known; this filter lets the second pass through.
    Handler handler;
    handler.eventType = event->type();
    handler.className = receiver->metaObject()->className();
    handler.objectName = receiver->objectName();
    handlers().append(handler);
    QEvent *outer = m_redelivering;
    m_redelivering = event;
    QCoreApplication::sendEvent(receiver, event);
    m_redelivering = outer;
    handlers().removeLast();
    return true;
}

QString NestedLoopCheck::currentHandler()
{
    if (handlers().isEmpty())
        return QString();
    return describe(handlers().constLast());
}

void NestedLoopCheck::check(const char *what)
{
    if (handlers().isEmpty())
        return;
    const QString message = QStringLiteral("nested event loop (%1) inside %2").arg(QString::fromUtf8(what), currentHandler());
    qCWarning(lcNestedLoop).noquote() << message;
    if (s_listener)
        s_listener(message);
}

void NestedLoopCheck::setListener(Listener listener)
{
    s_listener = listener;
}

NestedLoopCheck::Scope::Scope(const char *what)
{
    Handler handler;
    handler.what = what;
    handlers().append(handler);
}

NestedLoopCheck::Scope::~Scope()
{
    handlers().removeLast();
}
