/*
 * Validates the address, mask and gateway fields of a form and returns the first fault with the
 * field to correct and a translated message.
 */
#include "Common/NetAddressRule.h"

#include "Helper.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

bool NetAddressRule::sameSegment(const QString &ip, const QString &mask, const QString &gateway)
{
    const QStringList a = ip.split(QLatin1Char('.'));
    const QStringList m = mask.split(QLatin1Char('.'));
    const QStringList g = gateway.split(QLatin1Char('.'));
    if (a.size() != 4 || m.size() != 4 || g.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        // Only the bits set in the mask count: under mask octet 240, 20 and 30 both give 16 and
        // match, while 35 gives 32 and does not.
        const uint octetMask = m.at(i).toUInt();
        if ((a.at(i).toUInt() & octetMask) != (g.at(i).toUInt() & octetMask))
            return false;
    }
    return true;
}

NetAddressRule::Fault NetAddressRule::firstFault(const char *context, QLineEdit *ip, QLineEdit *mask,
                                                 QLineEdit *gateway)
{
    const QString address = ip->text().trimmed();
    const QString maskText = mask->text().trimmed();
    const QString gatewayText = gateway->text().trimmed();
    // The order sets which fault is reported first. All four tests run while the table is built,
    // so sameSegment also sees malformed text.
    const struct
    {
        bool failed;
        const char *message;
        QLineEdit *field;
    } steps[] = {
        {!Helper::isIP(address), QT_TRANSLATE_NOOP("NetWorkWidget", "IP地址不正确！"), ip},
        {!Helper::isIP(maskText), QT_TRANSLATE_NOOP("NetWorkWidget", "子网掩码不正确！"), mask},
        {!Helper::isIP(gatewayText), QT_TRANSLATE_NOOP("NetWorkWidget", "默认网关不正确！"), gateway},
        {!sameSegment(address, maskText, gatewayText),
         QT_TRANSLATE_NOOP("NetWorkWidget", "IP地址和默认网关网段不同！"), gateway},
    };
    for (const auto &step : steps) {
        if (step.failed)
            return {step.field, text(context, step.message)};
    }
    return {};
}

QString NetAddressRule::text(const char *context, const char *source)
{
    const QString own = QCoreApplication::translate(context, source);
    // translate returns the source when it finds no translation, so equal text means the shared
    // context is tried.
    if (own != QString::fromUtf8(source))
        return own;
    return QCoreApplication::translate("NetWorkWidget", source);
}
