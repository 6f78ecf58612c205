#pragma once

#include "TarvelGlobal.h"

#include <QSortFilterProxyModel>

// Shows the item rows whose name holds the filter text (any case), with their group and the root.
class TARVEL_EXPORT UINodeSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit UINodeSortFilterProxyModel(QObject *parent = nullptr);

    void setFilterString(const QString &text);
    QString getFilterString() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_filterString;
};
