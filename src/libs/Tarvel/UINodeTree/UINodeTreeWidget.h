#pragma once

#include "TarvelGlobal.h"

#include <QWidget>

class UICustomLineEdit;
class UINodeTreeView;

// The node tree panel: a search bar above the node tree.
class TARVEL_EXPORT UINodeTreeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UINodeTreeWidget(QWidget *parent = nullptr);

    UICustomLineEdit *searchEdit() const;
    UINodeTreeView *treeView() const;

public slots:
    void onTextChanged(QString text);

private:
    UICustomLineEdit *m_searchEdit = nullptr;
    UINodeTreeView *m_treeView = nullptr;
};
