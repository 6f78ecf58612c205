#pragma once

#include "TarvelGlobal.h"

#include <QListView>

class SchemeManagerModel;
class SchemeManagerDelegate;

// The saved schemes of the scheme store as a grid of tiles; names edit in place.
class TARVEL_EXPORT UISchemeManagerWidget : public QListView
{
    Q_OBJECT

public:
    explicit UISchemeManagerWidget(QWidget *parent = nullptr);

    void syncFromData();
    QString getCurrentSelectedSchemeName() const;

private:
    SchemeManagerModel *m_model = nullptr;
    SchemeManagerDelegate *m_delegate = nullptr;
};
