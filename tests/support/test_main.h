#pragma once

// The tests of one folder build into one program; each test class registers itself under its
// file's name, and the program runs the one its first argument names (CTest passes it), so a
// test still runs alone in its own process with its own application object.
//
//   GS_TEST_MAIN(TestFoo)          a QGuiApplication, as QTEST_MAIN gives
//   GS_TEST_GUILESS_MAIN(TestFoo)  a QCoreApplication, as QTEST_GUILESS_MAIN gives

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtTest>

namespace gs_tests {

using TestRun = int (*)(int argc, char *argv[]);

// Registers `run` under the base name of `sourceFile` ("…/test_clock.cpp" → "test_clock").
bool registerTest(const char *sourceFile, TestRun run);

template <typename App, typename TestObject>
int runTest(int argc, char *argv[], const char *sourceFile)
{
    QTest::Internal::callInitMain<TestObject>();
    App app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    QTest::setMainSourcePath(sourceFile, QT_TESTCASE_BUILDDIR);
    return QTest::qExec(&test, argc, argv);
}

} // namespace gs_tests

#define GS_TEST_MAIN_AS(TestObject, App)                                                        \
    namespace {                                                                                 \
    int gsRun##TestObject(int argc, char *argv[])                                               \
    {                                                                                           \
        return gs_tests::runTest<App, TestObject>(argc, argv, __FILE__);                        \
    }                                                                                           \
    [[maybe_unused]] const bool gsRegistered##TestObject =                                      \
        gs_tests::registerTest(__FILE__, &gsRun##TestObject);                                   \
    }

#define GS_TEST_MAIN(TestObject) GS_TEST_MAIN_AS(TestObject, QGuiApplication)
#define GS_TEST_GUILESS_MAIN(TestObject) GS_TEST_MAIN_AS(TestObject, QCoreApplication)
