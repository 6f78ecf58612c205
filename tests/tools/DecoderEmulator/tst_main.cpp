#include EMULATOR_TEST_HEADER

#include <QtTest>

// The emulator needs no GUI.
QTEST_GUILESS_MAIN(EMULATOR_TEST_CLASS)
