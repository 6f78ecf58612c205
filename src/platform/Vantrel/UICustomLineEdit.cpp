/*
 * Adds an optional clear button to a line edit and repeats its text changes as a signal of its
 * own. A non-null m_closeAction is the only record that the button is enabled.
 */
#include "UICustomLineEdit.h"

#include <QAction>
#include <QStyle>

UICustomLineEdit::UICustomLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The button is updated first, so receivers of currentTextChanged already find it in step with
    // the text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateCloseButton();
        emit currentTextChanged(text);
    });
}

UICustomLineEdit::~UICustomLineEdit() = default;

void UICustomLineEdit::setCloseButtonEnable(bool enable)
{
    if (enable == (m_closeAction != nullptr))
        return;
    if (enable) {
        m_closeAction = new QAction(style()->standardIcon(QStyle::SP_LineEditClearButton), tr("Clear"), this);
        m_closeAction->setObjectName(QStringLiteral("closeAction"));
        connect(m_closeAction, &QAction::triggered, this, [this] {
            clear();
            setFocus();
        });
        addAction(m_closeAction, QLineEdit::TrailingPosition);
        // Text may have been present before the button was enabled, and no textChanged will come
        // for it.
        updateCloseButton();
    } else {
        removeAction(m_closeAction);
        delete m_closeAction;
        m_closeAction = nullptr;
    }
}

bool UICustomLineEdit::isCloseButtonEnable() const
{
    return m_closeAction != nullptr;
}

QAction *UICustomLineEdit::closeAction() const
{
    return m_closeAction;
}

void UICustomLineEdit::updateCloseButton()
{
    if (m_closeAction)
        m_closeAction->setVisible(!text().isEmpty());
}
