/*
 * Passes the arguments on to ContourWinMain, whose return value ends the process.
 */
#include "results/ui/ContourMain.h"

int main(int argc, char** argv) {
    return ContourWinMain(argc, argv);
}
