#include EMULATOR_TEST_HEADER

#include <QtTest>

// The emulator needs no GUI: it must run where the client's window system is absent.
QTEST_GUILESS_MAIN(EMULATOR_TEST_CLASS)
