#pragma once

#include "NDAttributeBase.h"

#include <functional>

class QUORREL_EXPORT NDStringAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    // Called by an editor's button with the current text; on true the text
    // it leaves behind becomes the attribute's new value.
    using ButtonFunction = std::function<bool(QString &)>;

    explicit NDStringAttribute(NDNodeBase *parentNode = nullptr);

    AttributeType getType() const override { return StringType; }

    void setShowButton(bool show);
    bool isShowButton() const;
    void setButtonString(const QString &text);
    QString getButtonString() const;
    void setButtonFunction(const ButtonFunction &function);
    ButtonFunction getButtonFunction() const;

private:
    bool m_showButton = false;
    QString m_buttonString;
    ButtonFunction m_buttonFunction;
};
