/*
 * Logs bytes sent to a serial port and plays the processor behind it. send() checks and logs the
 * request, runs process() on it at once, and leaves a non-empty answer to a zero timer that ends
 * in reply(). The emulated temperature and brightness thus change before send() returns, while
 * clients hear of it later.
 */
#include "ExternalControlArea.h"

#include <QCborMap>
#include <QHash>
#include <QTimer>

#include <functional>

ExternalControlArea::ExternalControlArea(ChangeNotifier notify, QObject* context)
    : m_notify(std::move(notify))
    , m_context(context)
{
}

DeviceResult ExternalControlArea::send(const QByteArray& bytes, int baud)
{
    if (bytes.isEmpty() || bytes.size() > MaxBytes)
        return DeviceResult::failure(QStringLiteral("no bytes to pass on"));
    if (baud <= 0)
        return DeviceResult::failure(QStringLiteral("bad baud rate"));
    m_log.append({bytes, baud});
    const QByteArray answer = process(bytes);
    // The lambda holds a bare this, so the area must still exist when the context's event loop
    // runs it; Qt drops the call if the context is destroyed first.
    if (!answer.isEmpty())
        QTimer::singleShot(0, m_context, [this, answer] { reply(answer); });
    return DeviceResult::success();
}

void ExternalControlArea::reply(const QByteArray& bytes)
{
    QCborMap args;
    args.insert(QLatin1String("data"), bytes);
    m_notify(QStringLiteral("exctrlData"), args);
}

QByteArray ExternalControlArea::process(const QByteArray& command)
{
    using Rule = std::function<QByteArray(ExternalControlArea&, const QList<QByteArray>&)>;
    static const QHash<QByteArray, Rule> rules = {
        {QByteArrayLiteral("thermometer"),
         [](ExternalControlArea& a, const QList<QByteArray>& f) {
             // A missing or other word gives step 0, so a bare "thermometer" just reads the value;
             // at 30, "up" answers "thermometer,30" again.
             const int step = f.value(1) == "up" ? 1 : f.value(1) == "down" ? -1 : 0;
             a.m_temperature = qBound(MinTemperature, a.m_temperature + step, MaxTemperature);
             return QByteArrayLiteral("thermometer,") + QByteArray::number(a.m_temperature);
         }},
        {QByteArrayLiteral("alarm"),
         [](ExternalControlArea&, const QList<QByteArray>& f) {
             return f.value(1) == "0" ? QByteArrayLiteral("alarm,0") : QByteArray();
         }},
        {QByteArrayLiteral("brightness"),
         [](ExternalControlArea& a, const QList<QByteArray>& f) {
             bool ok = false;
             const int value = f.value(1).toInt(&ok);
             // "brightness,150" stores 100, while a field that is no number leaves the old value.
             if (ok)
                 a.m_brightness = qBound(0, value, 100);
             return QByteArray();
         }},
    };
    const QList<QByteArray> fields = command.split(',');
    const auto rule = rules.constFind(fields.value(0));
    return rule == rules.constEnd() ? QByteArray() : rule.value()(*this, fields);
}
