/*
 * Places a QFontDialog inside a frame window, which finishes together with it. Changes of the
 * current font are passed on while the dialog is open, so a caller can preview them.
 */
#include "ColorFont/CustomFontDialog.h"

#include "Common/DialogEnabledKeeper.h"

#include <QFontDialog>
#include <QGroupBox>

CustomFontDialog::CustomFontDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    setWindowTitle(tr("Select Font"));
    resize(580, 460);
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    m_dialog = new QFontDialog;
    m_dialog->setOption(QFontDialog::DontUseNativeDialog);
    m_dialog->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Hidden and not deleted, because QFontDialog goes on using the controls inside them.
    const QList<QGroupBox *> boxes = m_dialog->findChildren<QGroupBox *>();
    for (QGroupBox *box : boxes)
        box->hide();
    // Signal to signal: it also fires when setCurrentFont changes the font.
    connect(m_dialog, &QFontDialog::currentFontChanged, this, &CustomFontDialog::currentFontChanged);
    connect(m_dialog, &QDialog::accepted, this, &QDialog::accept);
    connect(m_dialog, &QDialog::rejected, this, &QDialog::reject);
    setCentralWidget(m_dialog);
    DialogEnabledKeeper::attach(this);
}

void CustomFontDialog::setCurrentFont(const QFont &font)
{
    m_dialog->setCurrentFont(font);
}

QFont CustomFontDialog::selectedFont() const
{
    // Holds the font confirmed with OK, not the one being previewed.
    return m_dialog->selectedFont();
}

QFontDialog *CustomFontDialog::fontDialog() const
{
    return m_dialog;
}
