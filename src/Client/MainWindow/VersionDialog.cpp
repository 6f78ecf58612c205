/*
 * Builds a one-row table with the label on the left and the version string on the right, and makes
 * it the dialog's central widget.
 */
#include "MainWindow/VersionDialog.h"

#include "Common/DialogEnabledKeeper.h"

#include <QHeaderView>
#include <QTableWidget>

VersionDialog::VersionDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_table(new QTableWidget(1, 2, this))
{
    setWindowTitle(tr("Version"));
    m_table->setHorizontalHeaderLabels({tr("Node"), tr("Version")});
    QHeaderView *header = m_table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setDefaultSectionSize(240);
    // The first column stays at the 240 pixels set above and the second takes what is left, so
    // widening the dialog gives more room to the version alone.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setIconSize(QSize(32, 32));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setItem(0, 0, new QTableWidgetItem(QIcon(QStringLiteral(":/icons/ver_on")), tr("Software Version")));
    m_table->setItem(0, 1, new QTableWidgetItem(softwareVersion()));
    setCentralWidget(m_table);
    resize(520, 240);
    DialogEnabledKeeper::attach(this);
}
