// The list framework of the EDID model: bounded slots, item round trips,
// the snapshot pair and the two texts.

#include "EdidModel/ItemClass.h"
#include "EdidModel/ListClass.h"

#include <QByteArray>
#include <QTest>

#include <cstring>

namespace {

// An item of up to size bytes, all of one value; refuses to write when the
// slot offers fewer bytes or when it is marked bad.
class ByteItem final : public ItemClass
{
public:
    // Value 0 is what Write takes as marked bad. An item built with the defaults can still be
    // passed to Get, because Read replaces the value with the first byte of the slot.
    explicit ByteItem(char value = 0, int size = 18)
        : m_value(value)
        , m_size(size)
    {
    }

    bool Read(const uchar *bytes, int length) override
    {
        // A refused read leaves the old value in place.
        if (!bytes || length < m_size)
            return false;
        m_value = char(bytes[0]);
        return true;
    }

    bool Write(uchar *out, int length) override
    {
        // The checks come before any byte is written, so a refusal leaves the slot untouched. The
        // length is what the caller offers: an item of 19 bytes offered 18 is refused here.
        if (!out || length < m_size || m_value == 0)
            return false;
        // Fills m_size bytes, not length, so a smaller item would leave the end of a larger slot
        // alone.
        std::memset(out, m_value, size_t(m_size));
        return true;
    }

    char value() const { return m_value; }

private:
    char m_value;
    int m_size;
};

// Shows the slots as they are.
class SlotList : public ListClass
{
public:
    using ListClass::ListClass;

    // Copies the raw bytes whatever the item count is, so the tests can also look at slots that
    // were freed or never used. The index is not checked here and must lie within the constructed
    // capacity.
    QByteArray slot(int index) const
    {
        return QByteArray(reinterpret_cast<const char *>(Slot(index)), itemSize);
    }
};

// The 18 matches both the default size of ByteItem and the slot size of the lists it is compared
// with.
QByteArray filled(char value)
{
    return QByteArray(18, value);
}

QString slotsText(ListClass &list, int size = 64)
{
    // The size passed on may be less than 64 but not more. The x fill shows whether the terminator
    // was written within that size: without it the text would run on into the x bytes.
    char text[64];
    std::memset(text, 'x', sizeof text);
    list.GetSlotsLeftText("Timings ", text, size);
    // The conversion to QString copies the characters before the local buffer goes out of scope.
    return QLatin1String(text);
}

QString bytesLeftText(ListClass &list)
{
    char text[64] = {};
    list.GetBytesLeftText("Data ", text, sizeof text);
    return QLatin1String(text);
}

} // namespace

// Qt Test runs the private slots in the order declared. bytesText_data is not a test of its own
// but supplies the rows for bytesText. Each test builds its own list, so no state passes between
// them.
class tst_EdidTimingList : public QObject
{
    Q_OBJECT

private slots:
    void bounds();
    void addRefusedLeavesTheList();
    void setMaxCount();
    void deleteMovesItemsDown();
    void swap();
    void getAndSet();
    void slotTexts();
    void bytesText_data();
    void bytesText();
    void undoRedo();
    void unusableSnapshot();
};

void tst_EdidTimingList::bounds()
{
    SlotList list(4, 18);
    QCOMPARE(list.GetMaxCount(), 4);
    QCOMPARE(list.GetMaxSize(), 72);
    QCOMPARE(list.GetBytesLeft(), 72);
    QVERIFY(list.CanAdd());
    QVERIFY(!list.HasItems());
    ByteItem a('a');
    QVERIFY(list.Add(a));
    QCOMPARE(list.GetSize(), 18);
    QCOMPARE(list.GetSlotsLeft(), 3);
    QCOMPARE(list.GetItemSize(0), 18);
    // An unused slot has item size 0, while its maximum stays at the full 18 bytes.
    QCOMPARE(list.GetItemSize(1), 0);
    QCOMPARE(list.GetMaxItemSize(1), 18);
    QVERIFY(list.IsSupported(0));
    QVERIFY(!list.IsSupported(1));
    for (char c : {'b', 'c', 'd'}) {
        ByteItem item(c);
        QVERIFY(list.Add(item));
    }
    QVERIFY(!list.CanAdd());
    ByteItem e('e');
    // The item itself could be written, so the refusal comes from the four slots being full (4 *
    // 18 = 72 bytes).
    QVERIFY(!list.Add(e));
    QCOMPARE(list.GetCount(), 4);
}

void tst_EdidTimingList::addRefusedLeavesTheList()
{
    SlotList list(2, 18);
    ByteItem bad(0);
    QVERIFY(!list.Add(bad));
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(list.slot(0), QByteArray(18, '\0'));
    // An item larger than a slot is offered only the slot.
    ByteItem wide('w', 19);
    QVERIFY(!list.Add(wide));
    QCOMPARE(list.GetSize(), 0);
}

void tst_EdidTimingList::setMaxCount()
{
    SlotList list(4, 18);
    // Asking for more than the constructed capacity succeeds but is held at 4, so the return value
    // alone does not show the new capacity.
    QVERIFY(list.SetMaxCount(10));
    QCOMPARE(list.GetMaxCount(), 4);
    // Only whole slots count: 71 / 18 gives 3, and the size in bytes becomes 3 * 18 = 54.
    QVERIFY(list.SetMaxSize(71));
    QCOMPARE(list.GetMaxCount(), 3);
    QCOMPARE(list.GetMaxSize(), 54);
    ByteItem a('a');
    ByteItem b('b');
    QVERIFY(list.Add(a));
    QVERIFY(list.Add(b));
    // Shrinking never deletes items.
    QVERIFY(!list.SetMaxCount(1));
    QCOMPARE(list.GetMaxCount(), 3);
    QCOMPARE(list.GetCount(), 2);
    // A capacity equal to the item count is the lowest one accepted, and it leaves the list full.
    QVERIFY(list.SetMaxCount(2));
    QVERIFY(!list.CanAdd());
}

void tst_EdidTimingList::deleteMovesItemsDown()
{
    SlotList list(4, 18);
    for (char c : {'a', 'b', 'c'}) {
        ByteItem item(c);
        QVERIFY(list.Add(item));
    }
    // With a, b, c stored, deleting the first moves b and c down one slot and clears the freed
    // third slot to zeros.
    QVERIFY(list.Delete(0));
    QCOMPARE(list.GetCount(), 2);
    QCOMPARE(list.GetSize(), 36);
    QCOMPARE(list.slot(0), filled('b'));
    QCOMPARE(list.slot(1), filled('c'));
    QCOMPARE(list.slot(2), QByteArray(18, '\0'));
    // Two items remain, so index 2 is the first one past the end. Indexes 2 and 3 are within the
    // capacity but hold no item.
    QVERIFY(!list.Delete(3));
    QVERIFY(!list.Delete(2));
    QVERIFY(!list.Delete(-1));
    QVERIFY(list.DeleteAll());
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(list.slot(0), QByteArray(18, '\0'));
}

void tst_EdidTimingList::swap()
{
    SlotList list(4, 18);
    for (char c : {'a', 'b'}) {
        ByteItem item(c);
        QVERIFY(list.Add(item));
    }
    // Swapping an item with itself succeeds and changes nothing.
    QVERIFY(list.Swap(0, 0));
    QCOMPARE(list.slot(0), filled('a'));
    QVERIFY(!list.Swap(0, 5));
    // The capacity is 4, but slot 2 holds no item: a pair is valid only if both indexes hold
    // items.
    QVERIFY(!list.IsValidPair(0, 2));
    QVERIFY(list.Swap(1, 0));
    QCOMPARE(list.slot(0), filled('b'));
    QCOMPARE(list.slot(1), filled('a'));
}

void tst_EdidTimingList::getAndSet()
{
    SlotList list(2, 18);
    ByteItem a('a');
    QVERIFY(list.Add(a));
    ByteItem read;
    QVERIFY(list.Get(0, read));
    QCOMPARE(read.value(), 'a');
    QVERIFY(!list.Get(1, read));
    ByteItem z('z');
    QVERIFY(list.Set(0, z));
    QCOMPARE(list.slot(0), filled('z'));
    ByteItem bad(0);
    QVERIFY(!list.Set(0, bad));
    QCOMPARE(list.slot(0), filled('z'));
    // Set only replaces an existing item. Slot 1 is free, yet filling it takes Add.
    QVERIFY(!list.Set(1, z));
}

void tst_EdidTimingList::slotTexts()
{
    SlotList full(4, 18);
    for (char c : {'a', 'b', 'c', 'd'}) {
        ByteItem item(c);
        QVERIFY(full.Add(item));
    }
    QCOMPARE(slotsText(full), QStringLiteral("Timings (0 slots left) "));
    QVERIFY(full.Delete(3));
    QCOMPARE(slotsText(full), QStringLiteral("Timings (1 slot left) "));
    // A list without any capacity has its own wording, unlike a full list, which reports 0 slots.
    SlotList none(0, 18);
    QCOMPARE(slotsText(none), QStringLiteral("Timings (no space left) "));
    // Cut to fit and terminated.
    QCOMPARE(slotsText(full, 8), QStringLiteral("Timings"));
}

void tst_EdidTimingList::bytesText_data()
{
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<int>("itemSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("one byte") << 1 << 1 << QStringLiteral("Data (1 byte left) ");
    // The byte text has no special wording for a list of zero capacity, unlike the slot text.
    QTest::newRow("none") << 0 << 18 << QStringLiteral("Data (0 bytes left) ");
    QTest::newRow("many") << 6 << 18 << QStringLiteral("Data (108 bytes left) ");
}

void tst_EdidTimingList::bytesText()
{
    QFETCH(int, maxCount);
    QFETCH(int, itemSize);
    QFETCH(QString, text);
    SlotList list(maxCount, itemSize);
    QCOMPARE(bytesLeftText(list), text);
}

void tst_EdidTimingList::undoRedo()
{
    SlotList list(4, 18);
    // All snapshots equal the empty state.
    QVERIFY(!list.CanUndo());
    QVERIFY(!list.CanRedo());
    // The state saved here is the empty list, so it is what the later Undo calls return to,
    // including the one after the second Add, which has no Save before it.
    QVERIFY(list.Save());
    ByteItem a('a');
    QVERIFY(list.Add(a));
    QVERIFY(list.CanUndo());
    QVERIFY(list.Undo());
    QCOMPARE(list.GetCount(), 0);
    QCOMPARE(list.GetSize(), 0);
    QCOMPARE(list.slot(0), QByteArray(18, '\0'));
    QVERIFY(list.CanRedo());
    QVERIFY(!list.CanUndo());
    // The undo snapshot stays: a second Undo gives the same state.
    QVERIFY(list.Undo());
    QCOMPARE(list.GetCount(), 0);
    // The second Undo started from the empty list, so the redo side no longer differs from the
    // current state.
    QVERIFY(!list.CanRedo());

    QVERIFY(list.Add(a));
    QVERIFY(list.Undo());
    QVERIFY(list.Redo());
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(list.slot(0), filled('a'));
    // Same count, different bytes still counts as a change.
    QVERIFY(list.Save());
    ByteItem b('b');
    QVERIFY(list.Set(0, b));
    QVERIFY(list.CanUndo());
    QVERIFY(list.Undo());
    QCOMPARE(list.slot(0), filled('a'));
}

void tst_EdidTimingList::unusableSnapshot()
{
    SlotList list(4, 18);
    for (char c : {'a', 'b', 'c'}) {
        ByteItem item(c);
        QVERIFY(list.Add(item));
    }
    QVERIFY(list.Save());
    // Deleting from the end leaves a as the only item, so the capacity can then go down to 2.
    QVERIFY(list.Delete(2));
    QVERIFY(list.Delete(1));
    // The saved three items no longer fit a capacity of two.
    QVERIFY(list.SetMaxCount(2));
    // The snapshot differs from the list, but a difference is not enough: its three items must
    // also fit the current capacity.
    QVERIFY(!list.CanUndo());
    QVERIFY(!list.Undo());
    QCOMPARE(list.GetCount(), 1);
}

// Makes a main function without a GUI application. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_EdidTimingList)
#include "tst_EdidTimingList.moc"
