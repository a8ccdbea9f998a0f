#include "common/process_memory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaline {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  constexpr const char* kKey = "VmRSS:";
  while (std::getline(status, line))
    if (line.rfind(kKey, 0) == 0) return std::strtol(line.c_str() + std::strlen(kKey), nullptr, 10);
  return -1;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Every pool, and whole free pages inside the heaps as well as at their ends.
  ::malloc_trim(0);
#endif
}

}  // namespace tessaline
