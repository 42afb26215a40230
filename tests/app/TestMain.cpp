// The test program. Started by launchInstance (the mark in its environment), it is the handed-on copy:
// it writes the files its command line names to the log named by PENNARO_TEST_CHILD_LOG and ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/FileCommands.h"
#include "textfile/Utf8.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    const char* log = std::getenv("PENNARO_TEST_CHILD_LOG");
    if (std::getenv(PENNARO_HANDED_ON_VARIABLE)) {
        initCommandLine(argc, argv);
        bool marked = takeHandedOnMark();
        // The files it would open, as its command line names them.
        std::string line;
        for (const std::u16string& name : commandLineFiles(GetCommandLineW()))
            line.append(line.empty() ? "" : ";").append(utf16ToUtf8(name.c_str()));
        if (FILE* f = log ? std::fopen(log, "ab") : nullptr) {
            std::fprintf(f, "%s|%s|%s\n", marked ? "marked" : "plain",
                         std::getenv(PENNARO_HANDED_ON_VARIABLE) ? "still-set" : "taken", line.c_str());
            std::fclose(f);
        }
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
