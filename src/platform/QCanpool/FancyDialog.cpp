/*
 * Builds a frameless dialog on a vertical layout: item 0 is the title bar, and below it sits
 * either a stretch or the central widget. setWidgetResizable() passes one switch on to the
 * resizer, the bar and the size limits. m_fixedByKit records whether those limits come from
 * fixSize(), so that limits set by the caller are not lifted again.
 */
#include "FancyDialog.h"

#include "FancyBar.h"
#include "FramelessResizer.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace QCanpool {

namespace {

constexpr Qt::WindowFlags DialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

} // namespace

FancyDialog::FancyDialog(QWidget *parent)
    : QDialog(parent)
{
    // Qualified, because this class's own setWindowFlags() uses m_bar, which is still null here.
    QWidget::setWindowFlags(DialogFlags | Qt::FramelessWindowHint);

    m_bar = new FancyBar(this);
    m_resizer = new FramelessResizer(this);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(FramelessResizer::Margin, FramelessResizer::Margin,
                                 FramelessResizer::Margin, FramelessResizer::Margin);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addStretch(1);
    m_bar->updateButtons(windowFlags());
}

FancyDialog::~FancyDialog() = default;

FancyBar *FancyDialog::fancyBar() const
{
    return m_bar;
}

void FancyDialog::setCentralWidget(QWidget *widget)
{
    // Without this the widget would be deleted below and then added again.
    if (widget == m_centralWidget)
        return;
    // Drop whatever sits below the title bar (the stretch or the old widget).
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(1);
        // Frees the layout item and not the widget in it, which is deleted below.
        delete item;
    }
    delete m_centralWidget;
    m_centralWidget = widget;
    if (widget)
        m_layout->addWidget(widget, 1);
    else
        m_layout->addStretch(1);
}

QWidget *FancyDialog::centralWidget() const
{
    return m_centralWidget;
}

void FancyDialog::setWidgetResizable(bool resizable)
{
    m_resizable = resizable;
    m_resizer->setEnabled(resizable);
    m_bar->setWidgetMaximizable(resizable);
    if (!resizable) {
        // A hidden dialog waits for showEvent(), when its size is settled.
        if (isVisible())
            fixSize();
    } else if (m_fixedByKit) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_fixedByKit = false;
    }
}

bool FancyDialog::isWidgetResizable() const
{
    return m_resizable;
}

void FancyDialog::setWindowFlags(Qt::WindowFlags flags)
{
    // Changing the flags hides a visible window, so it is shown again afterwards.
    const bool visible = isVisible();
    // With CustomizeWindowHint and a button hint Qt would drop the frameless hint.
    QWidget::setWindowFlags((flags & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint);
    m_bar->updateButtons(windowFlags());
    if (visible)
        show();
}

void FancyDialog::showEvent(QShowEvent *event)
{
    if (!m_resizable && !m_fixedByKit)
        fixSize();
    QDialog::showEvent(event);
}

void FancyDialog::fixSize()
{
    // A size set by the caller (setFixedSize, resize) wins over the size hint.
    const bool explicitMin = minimumSize() == maximumSize();
    // Limits that were already equal belong to the caller; leaving m_fixedByKit false keeps
    // setWidgetResizable(true) from lifting them.
    if (explicitMin && !m_fixedByKit)
        return;
    setFixedSize(size());
    m_fixedByKit = true;
}

} // namespace QCanpool
