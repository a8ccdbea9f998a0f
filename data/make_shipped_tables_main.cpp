// Build tool: writes the table files of the program folder from the code
// table sources. Usage: make_shipped_tables <tables source folder> <program folder>
// Bad input fails the build, naming the source file and line.

#include <exception>
#include <iostream>

#include "data/shipped_tables.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_shipped_tables <tables source folder> <program folder>\n";
    return 2;
  }
  try {
    tessaline::WriteShippedTables(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
