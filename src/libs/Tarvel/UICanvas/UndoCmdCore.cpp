/*
 * Builds undo commands and runs them by pushing them on one QUndoStack, which takes ownership of
 * each command and calls its redo during the push. The run methods first resolve names to items or
 * attributes, and those that look something up push nothing when the lookup of their manager or
 * target fails. While a command is started through this class a process-wide counter is above
 * zero, so other code can ask isRunningCommand whether a change stems from a command.
 */
#include "UndoCmdCore.h"

#include "ItemAttributeChangedCmd.h"
#include "ItemChangeNameCmd.h"
#include "ItemCreateCmd.h"
#include "ItemDeleteCmd.h"
#include "ItemPasteCmd.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"

#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include <QAction>
#include <QUndoStack>
#include <QUndoView>

namespace {
// A count and not a flag, so that a command started inside another does not end the running state
// when the inner one returns. It is shared by all instances.
int g_runningCommands = 0;

// Counts the commands running; pushes run redo at once.
class RunningScope
{
public:
    RunningScope() { ++g_runningCommands; }
    ~RunningScope() { --g_runningCommands; }
};
} // namespace

UndoCmdCore::UndoCmdCore(QObject *parent)
    : QObject(parent)
    , m_pUndoStack(new QUndoStack(this))
{
}

UndoCmdCore::~UndoCmdCore() = default;

QAction *UndoCmdCore::createUndoAction()
{
    return m_pUndoStack->createUndoAction(this, tr("Undo"));
}

QAction *UndoCmdCore::createRedoAction()
{
    return m_pUndoStack->createRedoAction(this, tr("Redo"));
}

QUndoView *UndoCmdCore::createUndoView()
{
    // The view has no parent, so the caller has to own it.
    return new QUndoView(m_pUndoStack);
}

void UndoCmdCore::cleanUndoStack()
{
    m_pUndoStack->clear();
}

bool UndoCmdCore::isUndoStackEmpty() const
{
    // The index is the number of commands that can be undone: after two pushes and two undos it is
    // 0 and this returns true, although both can still be redone.
    return m_pUndoStack->index() < 1;
}

void UndoCmdCore::undo()
{
    RunningScope scope;
    m_pUndoStack->undo();
}

void UndoCmdCore::redo()
{
    RunningScope scope;
    m_pUndoStack->redo();
}

QUndoStack *UndoCmdCore::undoStack() const
{
    return m_pUndoStack;
}

UICanvasItemManager *UndoCmdCore::canvasManager() const
{
    // A manager that is the parent wins over the current one, so commands stay with their own
    // canvas when another becomes current.
    if (auto *owner = qobject_cast<UICanvasItemManager *>(parent()))
        return owner;
    return UICanvasItemManager::getCurrentCanvasManager();
}

bool UndoCmdCore::isRunningCommand()
{
    return g_runningCommands > 0;
}

void UndoCmdCore::runCreateCmd(int nodeType)
{
    RunningScope scope;
    m_pUndoStack->push(new ItemCreateCmd(canvasManager(), nodeType));
}

void UndoCmdCore::runDeleteCmd(const QStringList &names)
{
    UICanvasItemManager *manager = canvasManager();
    if (!manager)
        return;
    QList<QSharedPointer<UICanvasItemBase>> items;
    for (const QString &name : names) {
        // Names without an item are skipped; the rest are still deleted as one step.
        if (const auto item = manager->getCanvasItem(name))
            items.append(item);
    }
    RunningScope scope;
    m_pUndoStack->push(new ItemDeleteCmd(manager, items));
}

void UndoCmdCore::runPasteCmd()
{
    RunningScope scope;
    m_pUndoStack->push(new ItemPasteCmd(canvasManager()));
}

void UndoCmdCore::runChangeNameCmd(const QString &name, const QString &newName)
{
    UICanvasItemManager *manager = canvasManager();
    if (!manager)
        return;
    const auto item = manager->getCanvasItem(name);
    if (!item)
        return;
    RunningScope scope;
    m_pUndoStack->push(new ItemChangeNameCmd(manager, item, newName));
}

void UndoCmdCore::runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values,
                                    bool apply)
{
    RunningScope scope;
    m_pUndoStack->push(new ItemAttributeChangedCmd(attributes, values, apply));
}

void UndoCmdCore::runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply)
{
    RunningScope scope;
    m_pUndoStack->push(new ItemAttributeChangedCmd(attributes, value, apply));
}

void UndoCmdCore::runChangedAttrCmd(const QString &path, const QVariant &value, bool apply)
{
    // The first dot separates node from attribute: "a.b.c" means attribute "b.c" of node "a". A
    // path without a dot is ignored.
    const int dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    UICanvasItemManager *manager = canvasManager();
    if (!manager)
        return;
    NDNodeBase *node = manager->getNode(path.left(dot));
    if (!node)
        return;
    NDAttributeBase *attribute = node->getAttribute(path.mid(dot + 1));
    if (!attribute)
        return;
    runChangedAttrCmd(QList<NDAttributeBase *>{attribute}, value, apply);
}
