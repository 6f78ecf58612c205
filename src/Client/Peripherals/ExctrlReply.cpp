/*
 * Sorts one comma-separated reply into a kind with a value or a text. parse() splits it, finds the
 * row for the first field and lets that row's function fill the result; whatever matches no row
 * comes back as a Message with its text shortened.
 */
#include "ExctrlReply.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace {

// A number of the processor; text that is no number counts as 0.
int number(const QString &field)
{
    bool ok = false;
    const int n = field.toInt(&ok, 10);
    return ok ? n : 0;
}

QString shown(const QString &text)
{
    // Whitespace is collapsed before the cut, so line breaks and padding do not use up the limit.
    return text.simplified().left(ExctrlReply::MaxShownText);
}

using Rule = std::function<ExctrlReply(const QStringList &fields)>;

// One row per keyword the page understands; every row needs two fields.
const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> table = {
        {QStringLiteral("thermometer"),
         [](const QStringList &f) {
             ExctrlReply r;
             r.value = number(f.at(1));
             const bool inRange = r.value >= ExctrlReply::MinTemperature && r.value <= ExctrlReply::MaxTemperature;
             r.kind = inRange ? ExctrlReply::Temperature : ExctrlReply::Ignored;
             return r;
         }},
        {QStringLiteral("brightness"),
         [](const QStringList &f) {
             ExctrlReply r;
             r.kind = ExctrlReply::Brightness;
             r.value = number(f.at(1));
             return r;
         }},
        {QStringLiteral("alarm"),
         [](const QStringList &f) {
             ExctrlReply r;
             r.value = number(f.at(1));
             if (r.value == 0) {
                 r.kind = ExctrlReply::AlarmCleared;
                 return r;
             }
             r.kind = ExctrlReply::Alarm;
             // "alarm,3,Door open" shows "Door open", while "alarm,3" has no text and shows "#3".
             r.text = f.size() >= 3 ? shown(f.at(2)) : QStringLiteral("#%1").arg(f.at(1).left(ExctrlReply::MaxShownText));
             return r;
         }},
    };
    return table;
}

} // namespace

ExctrlReply ExctrlReply::parse(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const QStringList fields = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    // The rows read at(1) without a check of their own and rely on this one.
    if (fields.size() >= 2) {
        // The keyword must match exactly, including case and spaces.
        const auto rule = rules().constFind(fields.first());
        if (rule != rules().constEnd())
            return rule.value()(fields);
    }
    ExctrlReply r;
    r.kind = Message;
    r.text = shown(text);
    return r;
}
