/*
 * Loads a two-level menu from XML or from text entries and serves it as flat rows. Both loaders
 * fill m_treeNodes, then refreshList derives m_listNodes, the rows that rowCount and data report.
 * The two vectors share the same nodes, so collapse can flip a flag through a row and rebuild the
 * list from the tree. Each rebuild runs between the begin and end calls that Qt asks of a model,
 * which keeps attached views in step.
 */
#include "Widgets/QtNavListModel.h"

#include <QDomDocument>
#include <QFile>

QtNavListModel::QtNavListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// The rows are flat for Qt, so a valid parent has no rows below it.
int QtNavListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listNodes.size();
}

QVariant QtNavListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_listNodes.size())
        return QVariant();
    const TreeNode &node = *m_listNodes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return node.text;
    case LevelRole:
        return node.level;
    case CollapseRole:
        return node.collapse;
    case LastRole:
        return node.last;
    case InfoRole:
        return node.info;
    case ChildCountRole:
        return node.children.size();
    default:
        return QVariant();
    }
}

const QVector<std::shared_ptr<QtNavListModel::TreeNode>> &QtNavListModel::treeNodes() const
{
    return m_treeNodes;
}

const QVector<std::shared_ptr<QtNavListModel::TreeNode>> &QtNavListModel::listNodes() const
{
    return m_listNodes;
}

// Expects a layout element under the root; its children become parent rows and its grandchildren
// child rows. If the file can't be opened or parsed, the method returns before the reset and the
// old rows stay.
void QtNavListModel::readData(QString xmlFileName)
{
    QFile file(xmlFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;

    beginResetModel();
    m_treeNodes.clear();
    m_listNodes.clear();
    const QDomElement layout = document.documentElement().firstChildElement(QStringLiteral("layout"));
    for (QDomNode parentNode = layout.firstChild(); !parentNode.isNull(); parentNode = parentNode.nextSibling()) {
        const QDomElement parentElement = parentNode.toElement();
        auto parent = std::make_shared<TreeNode>();
        parent->level = 1;
        parent->text = parentElement.attribute(QStringLiteral("label"));
        // A missing attribute reads as an empty string, which toInt turns into 0, so the parent
        // starts expanded.
        parent->collapse = parentElement.attribute(QStringLiteral("collapse")).toInt() != 0;
        parent->info = parentElement.attribute(QStringLiteral("info"));
        for (QDomNode childNode = parentNode.firstChild(); !childNode.isNull(); childNode = childNode.nextSibling()) {
            const QDomElement childElement = childNode.toElement();
            auto child = std::make_shared<TreeNode>();
            child->level = 2;
            child->text = childElement.attribute(QStringLiteral("label"));
            child->info = childElement.attribute(QStringLiteral("info"));
            parent->children.append(child);
        }
        m_treeNodes.append(parent);
    }
    refreshList();
    endResetModel();
}

// Each entry reads text|parent text|collapse|info, and an empty second part makes it a parent.
// "Audio||1|" and "Mixer|Audio|0|3" give a collapsed parent Audio with the child Mixer, whose info
// is 3. An empty list returns early and keeps the old rows.
void QtNavListModel::setItems(QStringList listItem)
{
    if (listItem.isEmpty())
        return;

    beginResetModel();
    m_treeNodes.clear();
    m_listNodes.clear();
    QVector<QStringList> entries;
    for (const QString &item : qAsConst(listItem)) {
        const QStringList parts = item.split(QLatin1Char('|'));
        // Shorter entries are dropped, because parts 0 to 3 are read below by index.
        if (parts.size() >= 4)
            entries.append(parts);
    }
    for (const QStringList &parts : qAsConst(entries)) {
        if (!parts.at(1).isEmpty())
            continue;
        auto parent = std::make_shared<TreeNode>();
        parent->level = 1;
        parent->text = parts.at(0);
        parent->collapse = parts.at(2).toInt() != 0;
        parent->info = parts.at(3);
        // Searching all entries for each parent lets a child stand before or after its parent in
        // the input. An entry whose second part matches no parent gets no row.
        for (const QStringList &childParts : qAsConst(entries)) {
            if (childParts.at(1) != parent->text)
                continue;
            auto child = std::make_shared<TreeNode>();
            child->level = 2;
            child->text = childParts.at(0);
            child->info = childParts.at(3);
            parent->children.append(child);
        }
        m_treeNodes.append(parent);
    }
    refreshList();
    endResetModel();
}

// Toggles the parent at the given row. Child rows have no children of their own, so for them the
// call does nothing.
void QtNavListModel::collapse(QModelIndex index)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_listNodes.size())
        return;
    // A copy of the pointer, not a reference, since refreshList clears the vector that holds this
    // element.
    const std::shared_ptr<TreeNode> node = m_listNodes.at(index.row());
    if (node->children.isEmpty())
        return;
    // Children directly follow their parent, so a parent in row 2 with three children covers rows
    // 3 to 5. Qt needs this span before the list changes.
    const int first = index.row() + 1;
    const int last = index.row() + node->children.size();
    if (node->collapse) {
        beginInsertRows(QModelIndex(), first, last);
        node->collapse = false;
        refreshList();
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), first, last);
        node->collapse = true;
        refreshList();
        endRemoveRows();
    }
    // The parent keeps its row, but its collapse mark has to be repainted.
    const QModelIndex changed = this->index(index.row());
    emit dataChanged(changed, changed);
}

// Sends no model signals itself, so callers must put the matching begin and end calls around it.
void QtNavListModel::refreshList()
{
    m_listNodes.clear();
    for (const std::shared_ptr<TreeNode> &parent : qAsConst(m_treeNodes)) {
        m_listNodes.append(parent);
        for (const std::shared_ptr<TreeNode> &child : qAsConst(parent->children))
            child->last = false;
        if (!parent->collapse) {
            for (const std::shared_ptr<TreeNode> &child : qAsConst(parent->children))
                m_listNodes.append(child);
            // For an expanded parent without children, the last entry is the parent itself, which
            // then gets the flag.
            m_listNodes.last()->last = true;
        }
    }
}
