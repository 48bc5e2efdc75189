#include "ui/shell/AppShell.h"

int main(int argc, char** argv) { return qv::ui::runQuorvale(argc, argv); }
