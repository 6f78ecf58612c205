#pragma once

#include "TarvelGlobal.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

class NDAttributeBase;
class QAction;
class UICanvasItemManager;
class QUndoStack;
class QUndoView;

// The undo stack of one item manager and the factory of its commands. A
// command acts on the manager it was made for, whichever manager is current
// when it is undone or redone.
class TARVEL_EXPORT UndoCmdCore : public QObject
{
    Q_OBJECT

public:
    explicit UndoCmdCore(QObject *parent = nullptr);
    ~UndoCmdCore() override;

    QAction *createUndoAction();
    QAction *createRedoAction();
    QUndoView *createUndoView();
    void cleanUndoStack();
    bool isUndoStackEmpty() const;
    void undo();
    void redo();
    QUndoStack *undoStack() const;
    // The manager that owns this stack; a stack made without one serves the
    // manager current when a command is made.
    UICanvasItemManager *canvasManager() const;

    // True while a command's undo or redo runs (of any stack).
    static bool isRunningCommand();

    void runCreateCmd(int nodeType);
    void runDeleteCmd(const QStringList &names);
    void runPasteCmd();
    void runChangeNameCmd(const QString &name, const QString &newName);
    void runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVector<QVariant> &values, bool apply);
    void runChangedAttrCmd(const QList<NDAttributeBase *> &attributes, const QVariant &value, bool apply);
    void runChangedAttrCmd(const QString &path, const QVariant &value, bool apply);

private:
    QUndoStack *m_pUndoStack = nullptr;
};
