#pragma once

#include "VantrelGlobal.h"

#include <QLineEdit>

class QAction;

// A line edit with an optional trailing button that clears the text.
class VANTREL_EXPORT UICustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit UICustomLineEdit(QWidget *parent = nullptr);
    ~UICustomLineEdit() override;

    // The button shows while there is text to clear.
    void setCloseButtonEnable(bool enable);
    bool isCloseButtonEnable() const;

    // The clear button's action (null while disabled).
    QAction *closeAction() const;

signals:
    // Every change of the text, typed, set or cleared, with the new text.
    void currentTextChanged(const QString &text);

private:
    void updateCloseButton();

    QAction *m_closeAction = nullptr;
};
