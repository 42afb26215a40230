#include "app/Startup.h"

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    initCommandLine(argc, argv);
    return pennaroMain();
}
