/*
 * Keeps a text value, which starts as an empty string, together with the settings of an optional
 * button. The setters only store what they get; running the stored function is left to the caller.
 */
#include "NDStringAttribute.h"

NDStringAttribute::NDStringAttribute(NDNodeBase *parentNode)
    : NDAttributeBase(parentNode)
{
    setValue(QString(""));
}

void NDStringAttribute::setShowButton(bool show)
{
    m_showButton = show;
}

bool NDStringAttribute::isShowButton() const
{
    return m_showButton;
}

void NDStringAttribute::setButtonString(const QString &text)
{
    m_buttonString = text;
}

QString NDStringAttribute::getButtonString() const
{
    return m_buttonString;
}

void NDStringAttribute::setButtonFunction(const ButtonFunction &function)
{
    m_buttonFunction = function;
}

NDStringAttribute::ButtonFunction NDStringAttribute::getButtonFunction() const
{
    return m_buttonFunction;
}
