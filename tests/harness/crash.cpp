// Faults on purpose: the harness must let a crashing program end (no debugger
// waiting for ever on the virtual display).
#include <cstdio>

int main(int argc, char**) {
  volatile int* nowhere = nullptr;
  std::printf("about to fault\n");
  std::fflush(stdout);
  return *(nowhere + argc - 1);
}
