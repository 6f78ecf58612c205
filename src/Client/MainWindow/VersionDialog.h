/*
 * Offers the version string as a static function, so it can be read without creating the dialog
 * that displays it.
 */
#pragma once

#include "FancyDialog.h"

class QTableWidget;

// The client's version in a small table.
class VersionDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    static QString softwareVersion() { return QStringLiteral("1.0.2"); }

    explicit VersionDialog(QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};
