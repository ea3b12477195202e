/*
 * Hands the command line to DefineWinMain and exits with its result.
 */
#include "editor/ui/DefineMain.h"

int main(int argc, char** argv) {
    return DefineWinMain(argc, argv);
}
