/*
 * Parses hexadecimal colour strings and holds one organisation and application pair for the whole
 * process. The pair lives in a function-local static, created on first use, and its mutex lets the
 * setter and getters run on different threads.
 */
#include "QCanpool.h"

#include <QMutex>
#include <QMutexLocker>

namespace QCanpool {

namespace {

struct SysSettings
{
    QMutex mutex;
    QString organization;
    QString application;
};

SysSettings &sysSettings()
{
    static SysSettings settings;
    return settings;
}

// Gives -1 for a character that is not a hexadecimal digit, which argbToColor turns into an
// invalid colour.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QColor argbToColor(const QString &argb)
{
    QString text = argb.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    if (text.size() != 8 && text.size() != 6)
        return QColor();

    int bytes[4] = {255, 0, 0, 0};
    // The slots are alpha, red, green, blue. Six digits start at slot 1, so alpha keeps its 255:
    // "FF8000" gives 255, 128, 0 and is opaque.
    const int offset = text.size() == 8 ? 0 : 1;
    for (int i = 0; i < text.size() / 2; ++i) {
        const int high = hexValue(text.at(2 * i));
        const int low = hexValue(text.at(2 * i + 1));
        if (high < 0 || low < 0)
            return QColor();
        bytes[i + offset] = high * 16 + low;
    }
    return QColor(bytes[1], bytes[2], bytes[3], bytes[0]);
}

void setSysSettings(const QString &organization, const QString &application)
{
    SysSettings &s = sysSettings();
    QMutexLocker locker(&s.mutex);
    s.organization = organization;
    s.application = application;
}

QString sysOrganization()
{
    SysSettings &s = sysSettings();
    QMutexLocker locker(&s.mutex);
    return s.organization;
}

QString sysApplication()
{
    SysSettings &s = sysSettings();
    QMutexLocker locker(&s.mutex);
    return s.application;
}

} // namespace QCanpool
