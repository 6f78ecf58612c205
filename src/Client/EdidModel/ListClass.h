#pragma once

#include <QtGlobal>

class ItemClass;

// The items of one repeated EDID structure as raw bytes in fixed-size slots,
// bounded in items and in bytes, with one undo and one redo snapshot. Item
// objects translate a slot to and from editable fields.
class ListClass
{
public:
    ListClass(int maxCount, int itemSize);
    ListClass(const ListClass &) = delete;
    ListClass &operator=(const ListClass &) = delete;

    // Declared in the order of the table of operations every list shares.
    virtual bool Delete(int index);
    virtual ~ListClass();
    virtual int GetCount();
    virtual int GetMaxCount();
    virtual int GetSize();
    virtual int GetMaxSize();
    virtual int GetItemSize(int index);
    virtual int GetMaxItemSize(int index);
    virtual int GetSlotsLeft();
    virtual int GetBytesLeft();
    virtual bool GetSlotsLeftText(const char *prefix, char *out, int size);
    virtual bool GetBytesLeftText(const char *prefix, char *out, int size);
    virtual bool UpdateSize();
    virtual bool SetMaxCount(int n);
    virtual bool SetMaxSize(int bytes);
    virtual bool CanAdd();
    virtual bool Add(ItemClass &item);
    virtual bool IsSupported(int index);
    virtual bool Get(int index, ItemClass &item);
    virtual bool Set(int index, ItemClass &item);
    virtual bool IsValid(int index);
    virtual bool HasItems();
    virtual bool DeleteAll();
    virtual bool Save();
    virtual bool CanUndo();
    virtual bool Undo();
    virtual bool CanRedo();
    virtual bool Redo();
    virtual bool IsValidPair(int first, int second);
    virtual bool Swap(int first, int second);

protected:
    uchar *Slot(int index) const;

    int count = 0;
    int undoCount = 0;
    int redoCount = 0;
    int capacity = 0;
    int maxCapacity = 0;
    int itemSize = 0;
    int usedBytes = 0;
    int undoUsedBytes = 0;
    int redoUsedBytes = 0;
    int byteCapacity = 0;
    int bufferSize = 0;
    uchar *items = nullptr;
    uchar *undoItems = nullptr;
    uchar *redoItems = nullptr;

private:
    // A snapshot may be taken back only while it fits the current bounds.
    bool IsUsable(int snapshotCount, int snapshotUsedBytes) const;
    bool Differs(const uchar *snapshotItems, int snapshotCount) const;
    // Copies the current state into the one snapshot and the other snapshot
    // into the current state.
    void SwapIn(uchar *from, int &fromCount, int &fromUsedBytes, uchar *keep, int &keepCount, int &keepUsedBytes);
};
