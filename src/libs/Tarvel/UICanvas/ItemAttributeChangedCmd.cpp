/*
 * Writes a set of attributes as one undo step, with either one value per attribute or one value
 * shared by them all. The first redo() takes the snapshot that undo() later writes back. Guarded
 * pointers turn null when an attribute is destroyed, so it is skipped while the list positions
 * stay fixed.
 */
#include "ItemAttributeChangedCmd.h"

#include "NDAttributeBase.h"

#include <QStringList>

namespace {
QStringList fullNames(const QList<NDAttributeBase *> &attributes)
{
    QStringList names;
    // A null attribute still adds an empty name, so names and values keep the same order in the
    // text.
    for (NDAttributeBase *attribute : attributes)
        names.append(attribute ? attribute->getFullName() : QString());
    return names;
}
} // namespace

ItemAttributeChangedCmd::ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes,
                                                 const QVector<QVariant> &values, bool apply)
    : m_newValues(values)
    , m_apply(apply)
{
    for (NDAttributeBase *attribute : attributes)
        m_attributes.append(attribute);
    QStringList texts;
    for (const QVariant &value : values)
        texts.append(value.toString());
    // Attributes a and b with 10 and 20 read "Changed Attribute [a,b] To [10,20]". Both texts go
    // into one arg() call, so a "%2" inside a name is not replaced.
    setText(QStringLiteral("Changed Attribute [%1] To [%2]")
                .arg(fullNames(attributes).join(QLatin1Char(',')), texts.join(QLatin1Char(','))));
}

ItemAttributeChangedCmd::ItemAttributeChangedCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value,
                                                 bool apply)
    : m_newValues{value}
    , m_apply(apply)
    , m_singleValue(true)
{
    for (NDAttributeBase *attribute : attributes)
        m_attributes.append(attribute);
    setText(QStringLiteral("Changed Attribute [%1] To %2")
                .arg(fullNames(attributes).join(QLatin1Char(',')), value.toString()));
}

ItemAttributeChangedCmd::~ItemAttributeChangedCmd() = default;

QVariant ItemAttributeChangedCmd::newValueAt(int index) const
{
    // Out of range, value() returns an invalid QVariant instead of asserting.
    if (m_singleValue)
        return m_newValues.value(0);
    return m_newValues.value(index);
}

void ItemAttributeChangedCmd::redo()
{
    // Old values are kept by position, so each value returns to its own
    // attribute even when an attribute before it has died. All of them are
    // read before any is written: attributes can be coupled (width and
    // height under a kept ratio).
    if (!m_recorded) {
        m_oldValues.resize(m_attributes.size());
        for (int i = 0; i < m_attributes.size(); ++i) {
            if (NDAttributeBase *attribute = m_attributes.at(i))
                m_oldValues[i] = attribute->getValue();
        }
        m_recorded = true;
    }
    if (m_apply) {
        for (int i = 0; i < m_attributes.size(); ++i) {
            NDAttributeBase *attribute = m_attributes.at(i);
            // With three attributes and two separate values the third is left as it is; a shared
            // value reaches all three.
            if (attribute && (m_singleValue || i < m_newValues.size()))
                attribute->setValue(newValueAt(i), false);
        }
    }
    // Only the first redo() may record without writing. After an undo() the new values have to be
    // written again, whatever the constructor was given.
    m_apply = true;
}

void ItemAttributeChangedCmd::undo()
{
    // Before the first redo() the snapshot is empty, so nothing is written.
    for (int i = 0; i < m_attributes.size() && i < m_oldValues.size(); ++i) {
        if (NDAttributeBase *attribute = m_attributes.at(i))
            attribute->setValue(m_oldValues.at(i), false);
    }
}
