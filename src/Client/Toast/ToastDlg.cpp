/*
 * Builds a notice from a text label and a close picture, colours it by level, centres it over its
 * parent and shows it; a mouse release on the picture closes it through the event filter.
 */
#include "Toast/ToastDlg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

ToastDlg::ToastDlg(QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(this);
    // Toast texts may carry what a device sent; never interpret them as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color: white; background:transparent"));
    layout->addWidget(m_label, 1);
    m_closeLabel = new QLabel(this);
    m_closeLabel->setPixmap(QPixmap(QStringLiteral(":/main/close")));
    m_closeLabel->setStyleSheet(QStringLiteral("background:transparent"));
    layout->addWidget(m_closeLabel, 0);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the toast must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_closeLabel->installEventFilter(this);
}

QLabel *ToastDlg::textLabel() const
{
    return m_label;
}

QLabel *ToastDlg::closeLabel() const
{
    return m_closeLabel;
}

QColor ToastDlg::levelColor(int level)
{
    switch (level) {
    case 0:
        return QColor(0, 128, 0, 200);
    case 1:
        return QColor(255, 165, 0, 200);
    default:
        return QColor(139, 0, 0, 200);
    }
}

void ToastDlg::showMessage(int level, const QString &text)
{
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Window, QBrush(levelColor(level), Qt::SolidPattern));
    setPalette(p);

    m_label->setText(text);

    if (QWidget *parent = parentWidget()) {
        // For a parent at x 100 with width 1000 and a toast 300 wide, x becomes 100 + 700 / 2 =
        // 450; y lies 160 pixels below the parent's top.
        const QRect area = parent->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + 160);
    }
    show();
}

bool ToastDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_closeLabel && event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}
