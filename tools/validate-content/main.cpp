/*
 * Passes the arguments, without the program name, to the command and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "ValidateContentCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return zorvic::validation::RunValidateContent(arguments, std::cout, std::cerr);
}
