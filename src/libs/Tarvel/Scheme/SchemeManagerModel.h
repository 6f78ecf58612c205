#pragma once

#include "TarvelGlobal.h"

#include <QAbstractListModel>

// Rows of the scheme store's list (ordered by scheme id); holds no data itself.
class TARVEL_EXPORT SchemeManagerModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SchemeManagerModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Tells the views that the store's list was replaced.
    void reload();
};
