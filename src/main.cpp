/*
 * Passes the command line to run and holds no other logic.
 */
#include "cli/driver.h"

int main(int argc, char** argv) {
  run(argc, argv);
}
