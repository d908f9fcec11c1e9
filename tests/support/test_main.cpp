#include "test_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace gs_tests {
namespace {

std::map<std::string, TestRun> &registry()
{
    static std::map<std::string, TestRun> tests;
    return tests;
}

std::string baseName(const char *path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

void listTests(std::FILE *to)
{
    for (const auto &[name, run] : registry())
        std::fprintf(to, "  %s\n", name.c_str());
}

} // namespace

bool registerTest(const char *sourceFile, TestRun run)
{
    const auto [where, added] = registry().emplace(baseName(sourceFile), run);
    if (!added) {
        std::fprintf(stderr, "Two tests register as %s\n", where->first.c_str());
        std::abort();
    }
    return true;
}

} // namespace gs_tests

// `program TEST [Qt Test options]` runs one test; `program --list` names them.
int main(int argc, char *argv[])
{
    const auto &tests = gs_tests::registry();
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        gs_tests::listTests(stdout);
        return 0;
    }
    const auto found = argc >= 2 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "Usage: %s TEST [Qt Test options]; the tests:\n", argv[0]);
        gs_tests::listTests(stderr);
        return 2;
    }
    // The test sees the program and its own options, as it would as a program of its own, and
    // its application takes the test's name, as it did then.
    QCoreApplication::setApplicationName(QString::fromStdString(found->first));
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
