/*
 * Holds the rows of the node tree as a pointer tree that UINodeTreeViewModel reads. A row's place
 * is kept twice: in its parent's m_children, which gives the order, and in its own m_parentItem.
 * appendChild() and takeChild() change both together with the QObject parent, so positions and
 * lifetime stay in agreement.
 */
#include "UINodeItem.h"

#include <algorithm>

UINodeItem::UINodeItem(const QString &name, bool isNode, int nodeType, UINodeItem *parentItem)
    : QObject(parentItem)
    , m_name(name)
    , m_isNode(isNode)
    , m_nodeType(nodeType)
    , m_parentItem(parentItem)
{
}

QString UINodeItem::getName() const
{
    return m_name;
}

void UINodeItem::setName(const QString &name)
{
    m_name = name;
}

bool UINodeItem::isNode() const
{
    return m_isNode;
}

int UINodeItem::getNodeType() const
{
    return m_nodeType;
}

UINodeItem *UINodeItem::getParentItem() const
{
    return m_parentItem;
}

int UINodeItem::childCount() const
{
    return int(m_children.size());
}

UINodeItem *UINodeItem::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return m_children[size_t(row)];
}

// A row that its parent does not list also answers 0, as after the constructor alone has set a
// parent; UINodeTreeViewModel::indexOfItem() therefore checks the result against child().
int UINodeItem::row() const
{
    if (!m_parentItem)
        return 0;
    const auto &siblings = m_parentItem->m_children;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : int(it - siblings.begin());
}

int UINodeItem::indexOfChild(const QString &name) const
{
    for (size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_name == name)
            return int(i);
    }
    return -1;
}

void UINodeItem::appendChild(UINodeItem *item)
{
    if (!item)
        return;
    item->m_parentItem = this;
    item->setParent(this);
    m_children.push_back(item);
}

UINodeItem *UINodeItem::takeChild(int row)
{
    if (row < 0 || row >= childCount())
        return nullptr;
    UINodeItem *item = m_children[size_t(row)];
    m_children.erase(m_children.begin() + row);
    item->m_parentItem = nullptr;
    item->setParent(nullptr);
    return item;
}
