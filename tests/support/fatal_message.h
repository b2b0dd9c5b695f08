#pragma once
#include "console/fatal.h"
#include <string>

using namespace rideo;

// The message of the fatal failure an operation ends in, or "no failure".
template <typename Operation> std::string fatalMessage(Operation operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error.message;
  }
  return "no failure";
}
