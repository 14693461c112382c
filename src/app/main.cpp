#include "app/program.h"

int main(int argc, char** argv) { return zq::ProgramMain({argv + 1, argv + argc}); }
