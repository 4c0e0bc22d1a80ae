#include "app.h"

int main(int argc, char** argv) { return tavrelo::app::run(argc, argv); }
