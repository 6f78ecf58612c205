#include "ReadScreenData.h"

#include "ArgumentNumber.h"
#include "UpdaterLog.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// A number that does not fit an int is no int: 0, not its low bits.
int numberValue(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const qlonglong value = settings.value(key).toLongLong(&ok);
    return ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

// The element numbers (counted from 1, within the array's size) that appear
// in the file. The array's size is outside input: walking 1..size would let
// one line "size=2147483647" keep the tool busy for minutes.
std::vector<int> elementsPresent(const QStringList &groups, int size)
{
    std::vector<int> elements;
    for (const QString &name : groups) {
        bool ok = false;
        const int k = name.toInt(&ok, 10);
        // "01" would name the same element as "1" only to the eye: the store
        // writes element numbers without leading zeros.
        if (ok && k >= 1 && k <= size && QString::number(k) == name)
            elements.push_back(k);
    }
    std::sort(elements.begin(), elements.end());
    return elements;
}

} // namespace

bool readScreenData(const QStringList &args, ScreenRects &screenRects)
{
    screenRects.clear();
    const QString path = args.value(6) + QStringLiteral("/Info.dat");
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcUpdater).noquote() << "Info.dat is missing:" << path;
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        qCWarning(lcUpdater).noquote() << "Info.dat cannot be read or is damaged:" << path;
        return false;
    }

    const int group = argumentNumber(args.value(5));
    const QString array = QStringLiteral("ScreenGroup%1").arg(group);
    const int size = settings.beginReadArray(array);
    const std::vector<int> elements = elementsPresent(settings.childGroups(), size);
    for (const int k : elements) {
        settings.setArrayIndex(k - 1);
        if (settings.childKeys().isEmpty())
            continue;
        screenRects.insert(k - 1, ScreenRect{numberValue(settings, QStringLiteral("x")), numberValue(settings, QStringLiteral("y")),
                                             numberValue(settings, QStringLiteral("w")), numberValue(settings, QStringLiteral("h"))});
    }
    settings.endArray();
    qCDebug(lcUpdater).noquote() << QStringLiteral("数量:(%1)").arg(screenRects.size());

    if (screenRects.isEmpty()) {
        qCWarning(lcUpdater).noquote() << QStringLiteral("Info.dat holds no screen rectangle for group %1").arg(group);
        return false;
    }
    return true;
}
