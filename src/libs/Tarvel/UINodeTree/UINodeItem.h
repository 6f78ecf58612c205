#pragma once

#include "TarvelGlobal.h"

#include <QObject>
#include <QString>

#include <vector>

// One row of the node tree: the root, a type group or a canvas item.
// Children are QObject children too, so a row frees the rows below it.
class TARVEL_EXPORT UINodeItem : public QObject
{
    Q_OBJECT

public:
    UINodeItem(const QString &name, bool isNode, int nodeType, UINodeItem *parentItem = nullptr);

    QString getName() const;
    void setName(const QString &name);
    bool isNode() const;
    int getNodeType() const;

    UINodeItem *getParentItem() const;
    int childCount() const;
    UINodeItem *child(int row) const;
    // Position of this row among its parent's children (0 for the root).
    int row() const;
    int indexOfChild(const QString &name) const;

    void appendChild(UINodeItem *item);
    // Takes the child out of the row list; the caller frees it.
    UINodeItem *takeChild(int row);

private:
    QString m_name;
    bool m_isNode = false;
    int m_nodeType = 0;
    std::vector<UINodeItem *> m_children;
    UINodeItem *m_parentItem = nullptr;
};
