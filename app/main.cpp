/*
 * Prepares the platform, then the command line, then runs pennaroMain.
 */
#include "app/CommandLine.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    initProgramCommandLine(argc, argv);
    return pennaroMain();
}
