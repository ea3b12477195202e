#include "solver/ui/SolverWindow.h"

int main(int argc, char** argv) {
    return SolverWinMain(argc, argv);
}
